#include "core/registro/Registro.h"
#include "core/comun/TextosRegistro.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/registro/ComparaEstudios.h"
#include "core/registro/Criterios.h"
#include "core/registro/Firmas.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <limits>

namespace {
QString json(const QJsonObject &objeto)
{
    return QString::fromUtf8(QJsonDocument(objeto).toJson(QJsonDocument::Compact));
}

TEntradaNueva incorporacion(const QByteArray &bytes, const QString &ruta, const QString &version)
{
    TEntradaNueva n;
    n.accion = Accion::Incorporacion;
    n.contenido = Sha256(bytes);
    n.bytes = bytes;
    n.detalles = json({{QStringLiteral("ruta"), ruta}, {QStringLiteral("version"), version}});
    n.soloSiEstadoNuevo = true;
    return n;
}
} // namespace

QList<TEntrada> Registro::deContenido(const QString &huella)
{
    auto i = cache_.constFind(huella);
    if (i == cache_.cend())
        i = cache_.insert(huella, almacen_.entradasDeContenido(huella));
    return *i;
}

void Registro::precargaLinaje(const QString &huella)
{
    // Every content the lineage may pass through, then their entries in one go: what
    // deContenido would give one query at a time.
    const QStringList huellas = almacen_.contenidosAnteriores(huella);
    const QList<TEntrada> entradas = almacen_.entradasDeContenidos(huellas);
    for (const QString &h : huellas) {
        QList<TEntrada> de;
        for (const TEntrada &e : entradas)
            if (e.contenido == h || e.contenidoAnterior == h)
                de << e;
        cache_.insert(h, de);
    }
}

bool Registro::esEstado(const QString &huella)
{
    const QList<TEntrada> entradas = almacen_.entradasDeContenido(huella);
    return std::any_of(entradas.cbegin(), entradas.cend(),
                       [&](const TEntrada &e) { return e.contenido == huella && EsAccionDeEstado(e); });
}

TPlanGuardado Registro::planea(const TGuardado &g)
{
    TPlanGuardado p;
    p.huellaDespues = Sha256(g.nuevo);
    const TEstudio despues = LeeW07(g.nuevo);
    p.metodo = MetodoDeCriterio(despues);
    if (g.abierto) {
        p.huellaAntes = Sha256(*g.abierto);
        p.incorpora = !esEstado(p.huellaAntes);
        p.cambia = p.huellaAntes != p.huellaDespues;
        p.firmas = estadoDe(p.huellaAntes).firmas;
        if (p.cambia)
            p.cambios = ComparaEstudios(LeeW07(*g.abierto), despues);
    } else {
        p.cambia = true;
        p.cambios = ComparaEstudios(EstudioVacio(), despues);
    }
    return p;
}

QList<TEntradaNueva> Registro::entradasDe(const TGuardado &g, const TPlanGuardado &p) const
{
    QList<TEntradaNueva> nuevas;
    if (p.incorpora)
        nuevas << incorporacion(*g.abierto, g.rutaAbierto, g.version);
    const QJsonObject detalles{{QStringLiteral("motivo"), g.motivo},
                               {QStringLiteral("ruta"), g.ruta},
                               {QStringLiteral("version"), g.version}};
    if (p.cambia) {
        TEntradaNueva n;
        n.accion = Accion::Guardado;
        n.contenidoAnterior = p.huellaAntes;
        n.contenido = p.huellaDespues;
        n.bytes = g.nuevo;
        n.cambios = p.cambios;
        n.detalles = json(detalles);
        nuevas << n;
    }
    return nuevas;
}

void Registro::anexaNoReemplazado(const TGuardado &g, const TPlanGuardado &p, const std::exception &error,
                                  QList<TEntrada> &anexadas)
{
    if (!p.cambia)
        return;
    const ErrorAplicacion *propio = dynamic_cast<const ErrorAplicacion *>(&error);
    const QString mensaje = propio ? propio->mensaje() : QString::fromLocal8Bit(error.what());
    TEntradaNueva n;
    n.accion = Accion::ArchivoNoReemplazado;
    n.contenidoAnterior = p.huellaAntes;
    n.contenido = p.huellaDespues;
    n.bytes = g.nuevo;
    n.detalles = json({{QStringLiteral("error"), mensaje},
                       {QStringLiteral("ruta"), g.ruta},
                       {QStringLiteral("version"), g.version}});
    // The file's error is the one to report; a record that fails now too leaves the
    // save recorded without its outcome, and nothing more can be done.
    try {
        anexadas << almacen_.anexa({n});
    } catch (const std::exception &) {
    }
}

void Registro::exigeMotivo(const TGuardado &g, const TPlanGuardado &p, const QList<TFirma> &firmas)
{
    if (p.cambia && !firmas.isEmpty() && g.motivo.trimmed().isEmpty())
        throw ErrorAplicacion(MensajesFirmas::MotivoObligatorio);
}

QList<TEntrada> Registro::anexaGuardado(const TGuardado &g, const TPlanGuardado &p, const QList<TEntradaNueva> &nuevas)
{
    return almacen_.anexaSegun([&](const QString &) {
        if (!p.cambia)
            return nuevas;
        // Read under the lock: a signature made since the plan is annulled too, and the
        // criterion recorded is the one in force as the entry goes in.
        const QList<TFirma> firmas = p.huellaAntes.isEmpty() ? QList<TFirma>{} : estadoDe(p.huellaAntes).firmas;
        const std::optional<TCriterioRegistrado> criterio = Criterios(almacen_).vigente(p.metodo);
        if (firmas.isEmpty() && !criterio)
            return nuevas;
        exigeMotivo(g, p, firmas);
        QList<TEntradaNueva> conDetalles = nuevas;
        QJsonObject detalles = QJsonDocument::fromJson(conDetalles.back().detalles.toUtf8()).object();
        if (!firmas.isEmpty()) {
            QJsonArray anuladas;
            for (const TFirma &f : firmas)
                anuladas.append(f.entrada);
            detalles.insert(QStringLiteral("firmas_anuladas"), anuladas);
        }
        if (criterio)
            detalles.insert(ClaveDetalleCriterio, DetalleCriterio(criterio->vigente));
        conDetalles.back().detalles = json(detalles);
        return conDetalles;
    });
}

QList<TEntrada> Registro::guarda(const TGuardado &g, PasoArchivo &archivo)
{
    const TPlanGuardado p = planea(g);
    exigeMotivo(g, p, p.firmas);
    const QList<TEntradaNueva> nuevas = entradasDe(g, p);
    archivo.escribeTemporal();
    QList<TEntrada> anexadas;
    try {
        anexadas = anexaGuardado(g, p, nuevas);
    } catch (...) {
        archivo.descarta();
        throw;
    }
    try {
        archivo.reemplaza();
    } catch (const std::exception &e) {
        archivo.descarta();
        anexaNoReemplazado(g, p, e, anexadas);
        throw;
    }
    return anexadas;
}

QList<TEntrada> Registro::guardaArchivo(const TGuardado &g, QString *aviso)
{
    const TPlanGuardado p = planea(g);
    exigeMotivo(g, p, p.firmas);
    const QList<TEntradaNueva> nuevas = entradasDe(g, p);
    QList<TEntrada> anexadas;
    bool confirmado = false;
    try {
        const QString sinConfirmar = GuardaBytes(g.nuevo, g.ruta, ObjetoGuardado::Estudio, [&] {
            anexadas = anexaGuardado(g, p, nuevas);
            confirmado = true;
        });
        if (aviso)
            *aviso = sinConfirmar;
    } catch (const std::exception &e) {
        // After the commit only the rename is left: the file is not replaced unless it
        // holds the new content now.
        if (confirmado) {
            bool reemplazado = false;
            try {
                reemplazado = Sha256(LeeBytes(g.ruta)) == p.huellaDespues;
            } catch (const std::exception &) {
            }
            if (!reemplazado)
                anexaNoReemplazado(g, p, e, anexadas);
        }
        throw;
    }
    return anexadas;
}

TEntrada Registro::registraEmision(const TEmision &e)
{
    TEntradaNueva n;
    n.accion = e.accion;
    if (!e.contenido.isEmpty()) {
        n.contenido = Sha256(e.contenido);
        n.bytes = e.contenido;
    }
    n.detalles = json({{QStringLiteral("emitido"), e.emitido},
                       {QStringLiteral("destino"), e.destino},
                       {QStringLiteral("ruta"), e.ruta},
                       {QStringLiteral("veredicto"), QJsonArray::fromStringList(e.veredicto)},
                       {QStringLiteral("version"), e.version}});
    return almacen_.anexa({n}).front();
}

std::optional<TEntrada> Registro::incorpora(const QByteArray &bytes, const QString &ruta)
{
    LeeW07(bytes); // only a study is incorporated
    const QList<TEntrada> anexadas = almacen_.anexa({incorporacion(bytes, ruta, Textos::Version)});
    if (anexadas.isEmpty())
        return std::nullopt;
    return anexadas.front();
}

QList<TEntrada> Registro::linaje(const QString &huella)
{
    cache_.clear();
    QList<TEntrada> linaje = linajeDe(huella);
    cache_.clear();
    return linaje;
}

QList<TEntrada> Registro::linajeDe(const QString &huella)
{
    if (!cache_.contains(huella))
        precargaLinaje(huella);
    QList<TEntrada> linaje;
    QSet<QString> contenidos;
    QString x = huella;
    qint64 limite = std::numeric_limits<qint64>::max();
    // Each step goes to an earlier entry, so the walk ends.
    while (!x.isEmpty()) {
        const QList<TEntrada> entradas = deContenido(x);
        const TEntrada *estado = nullptr;
        for (const TEntrada &e : entradas)
            if (e.contenido == x && EsAccionDeEstado(e) && e.secuencia <= limite)
                estado = &e;
        if (!estado)
            break;
        contenidos.insert(x);
        linaje.append(*estado);
        if (EsAccion(*estado, Accion::Incorporacion))
            break;
        x = estado->contenidoAnterior;
        limite = estado->secuencia - 1;
    }
    for (const QString &c : std::as_const(contenidos))
        for (const TEntrada &e : deContenido(c))
            if (e.contenido == c && !EsAccionDeEstado(e))
                linaje.append(e);
    std::sort(linaje.begin(), linaje.end(), [](const TEntrada &a, const TEntrada &b) { return a.secuencia > b.secuencia; });
    linaje.erase(std::unique(linaje.begin(), linaje.end(),
                             [](const TEntrada &a, const TEntrada &b) { return a.secuencia == b.secuencia; }),
                 linaje.end());
    return linaje;
}

std::optional<TAlteracion> Registro::compruebaEntradas(const QList<TEntrada> &entradas, const QSet<QString> &contenidos)
{
    std::optional<TAlteracion> primera;
    const auto falla = [&](qint64 entrada, const QString &causa) {
        if (!primera || entrada < primera->entrada)
            primera = TAlteracion{entrada, causa};
    };
    // The entries before them, read at once.
    QList<qint64> previas;
    for (const TEntrada &e : entradas)
        if (e.secuencia > 1)
            previas << e.secuencia - 1;
    QHash<qint64, TEntrada> leidas;
    for (const TEntrada &e : almacen_.entradas(previas))
        leidas.insert(e.secuencia, e);
    for (const TEntrada &e : entradas) {
        if (HuellaDe(e) != e.huella)
            falla(e.secuencia, MensajesRegistro::CausaHuella);
        if (e.secuencia <= 1) {
            if (e.huellaAnterior != HuellaInicial())
                falla(e.secuencia, MensajesRegistro::CausaEnlace);
            continue;
        }
        const auto l = leidas.constFind(e.secuencia - 1);
        const std::optional<TEntrada> previa = l == leidas.cend() ? std::nullopt : std::optional<TEntrada>(*l);
        if (!previa)
            falla(e.secuencia - 1, MensajesRegistro::CausaFalta);
        else if (HuellaDe(*previa) != previa->huella)
            falla(previa->secuencia, MensajesRegistro::CausaHuella);
        else if (previa->huella != e.huellaAnterior)
            falla(e.secuencia, MensajesRegistro::CausaEnlace);
    }
    const QHash<QString, QByteArray> guardados = almacen_.contenidos(QStringList(contenidos.cbegin(), contenidos.cend()));
    for (const QString &c : contenidos) {
        const auto g = guardados.constFind(c);
        const std::optional<QByteArray> bytes = g == guardados.cend() ? std::nullopt : std::optional<QByteArray>(*g);
        // Named by the first of these entries that cites the content.
        qint64 cita = std::numeric_limits<qint64>::max();
        for (const TEntrada &e : entradas)
            if (e.contenido == c || e.contenidoAnterior == c)
                cita = std::min(cita, e.secuencia);
        if (!bytes)
            falla(cita, MensajesRegistro::CausaContenidoFalta);
        else if (Sha256(*bytes) != c)
            falla(cita, MensajesRegistro::CausaContenidoAlterado);
    }
    return primera;
}

TEstadoArchivo Registro::estadoDe(const QString &h)
{
    TEstadoArchivo estado;
    // Read from the store, never the cache: a save asks it under the record's lock.
    const QList<TEntrada> entradas = almacen_.entradasDeContenido(h);
    const TEntrada *ultimo = nullptr;
    for (const TEntrada &e : entradas)
        if (e.contenido == h && EsAccionDeEstado(e))
            ultimo = &e;
    if (!ultimo)
        return estado;
    estado.situacion = Situacion::Registrado;
    estado.entrada = *ultimo;
    // A save replaced it unless its file was then not replaced (recorded right after).
    const auto sinReemplazo = [&](const TEntrada &guardado) {
        return std::any_of(entradas.cbegin(), entradas.cend(), [&](const TEntrada &e) {
            return EsAccion(e, Accion::ArchivoNoReemplazado) && e.secuencia > guardado.secuencia
                && e.contenidoAnterior == guardado.contenidoAnterior && e.contenido == guardado.contenido;
        });
    };
    for (const TEntrada &e : entradas)
        if (e.contenidoAnterior == h && EsAccion(e, Accion::Guardado) && e.secuencia > ultimo->secuencia
            && !sinReemplazo(e)) {
            estado.situacion = Situacion::VersionAnterior;
            estado.entrada = e;
            break;
        }
    if (estado.situacion == Situacion::Registrado)
        for (const TEntrada &e : entradas)
            if (e.contenido == h && e.secuencia > ultimo->secuencia)
                if (const std::optional<TFirma> f = FirmaDeEntrada(e))
                    estado.firmas << *f;
    return estado;
}

TEstadoArchivo Registro::verificaArchivo(const QByteArray &bytes)
{
    cache_.clear();
    const QString h = Sha256(bytes);
    TEstadoArchivo estado = estadoDe(h);
    if (estado.situacion == Situacion::NoRegistrado)
        return estado;
    QList<TEntrada> historia = linajeDe(h);
    if (estado.situacion == Situacion::VersionAnterior)
        historia.append(*estado.entrada);
    QSet<QString> contenidos;
    for (const TEntrada &e : historia)
        for (const QString &c : {e.contenido, e.contenidoAnterior})
            if (!c.isEmpty())
                contenidos.insert(c);
    estado.alteracion = compruebaEntradas(historia, contenidos);
    cache_.clear();
    return estado;
}

std::optional<TAlteracion> Registro::verificaRegistro(qint64 &entradas)
{
    VerificaCadena verificador;
    almacen_.recorre(verificador);
    const std::optional<TAlteracion> alteracion = verificador.resultado();
    entradas = verificador.entradas();
    return alteracion;
}

QStringList VeredictoDe(const TEstudioCalculado &calculado)
{
    QStringList lineas;
    for (int c = 1; c <= calculado.numeros.condiciones(); ++c)
        lineas << calculado.estudio.stgdatos.nombreCondicion(c) + QStringLiteral(": ")
                      + Interpretacion(calculado.resultados.Veredicto[c]);
    return lineas;
}
