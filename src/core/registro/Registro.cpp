#include "core/registro/Registro.h"
#include "core/comun/TextosRegistro.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/registro/ComparaEstudios.h"
#include "core/registro/Criterios.h"
#include "core/registro/Firmas.h"
#include "core/registro/Revision.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <limits>

// A reason goes into the history as one line of text: no control character.
void CompruebaMotivo(const QString &motivo)
{
    if (std::any_of(motivo.cbegin(), motivo.cend(), [](QChar c) {
            return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        }))
        throw ErrorAplicacion(MensajesRegistro::MotivoConControl);
}

namespace {
QString json(const QJsonObject &objeto)
{
    return QString::fromUtf8(QJsonDocument(objeto).toJson(QJsonDocument::Compact));
}

const QString Estudio = QStringLiteral("estudio");
const QString Ruta = QStringLiteral("ruta");
const QString Version = QStringLiteral("version");
const QString Motivo = QStringLiteral("motivo");

QJsonObject copiaJson(const TCopia &c)
{
    QJsonObject o{{Estudio, c.estudio}, {Ruta, c.ruta}};
    if (c.entrada > 0)
        o.insert(QStringLiteral("entrada"), c.entrada);
    return o;
}

// A study's content as found, at its file, in its study (a copy's first state names the
// study it copies).
TEntradaNueva incorporacion(const QByteArray &bytes, const QString &ruta, const QString &estudio,
                            const std::optional<TCopia> &copia, const QString &version)
{
    TEntradaNueva n;
    n.accion = Accion::Incorporacion;
    n.contenido = Sha256(bytes);
    n.bytes = bytes;
    QJsonObject d{{Estudio, estudio}, {Ruta, ruta}, {Version, version}};
    if (copia)
        d.insert(QStringLiteral("copia_de"), copiaJson(*copia));
    n.detalles = json(d);
    return n;
}

// The changes found in a file outside the program, from the state recorded last at it.
TEntradaNueva cambioExterno(const TEstadoArchivo &estado, const QByteArray &bytes, const QString &ruta,
                            const QString &motivo, const QString &version)
{
    TEntradaNueva n;
    n.accion = Accion::CambioExterno;
    n.contenidoAnterior = estado.huellaBase;
    n.contenido = Sha256(bytes);
    n.bytes = bytes;
    n.cambios = estado.cambios;
    n.detalles = json({{Estudio, estado.estudio}, {Motivo, motivo}, {Ruta, ruta}, {Version, version}});
    return n;
}

// A save whose file never replaced the old one (the program was stopped in between),
// marked so: the file holds the state before it.
TEntradaNueva noLlego(const TEntrada &guardado, const QString &estudio, const QString &ruta, const QString &version)
{
    TEntradaNueva n;
    n.accion = Accion::ArchivoNoReemplazado;
    n.contenidoAnterior = guardado.contenidoAnterior;
    n.contenido = guardado.contenido;
    n.detalles = json({{QStringLiteral("entrada"), guardado.secuencia},
                       {QStringLiteral("error"), MensajesRegistro::CausaInterrumpido.arg(guardado.secuencia)},
                       {Estudio, estudio},
                       {Ruta, ruta},
                       {Version, version}});
    return n;
}

// The study's state the copy starts from: the state's entry of the content in its study.
TCopia copiaDe(Linajes &linajes, const TEstadoArchivo &estado, const QString &huella)
{
    TCopia c{estado.estudio, {}, 0};
    if (const TEntrada *e = linajes.estadoEn(huella, estado.estudio)) {
        c.entrada = e->secuencia;
        c.ruta = QJsonDocument::fromJson(e->detalles.toUtf8()).object().value(Ruta).toString();
    }
    return c;
}
} // namespace

TPlanGuardado Registro::planea(const TGuardado &g)
{
    Linajes linajes(almacen_);
    TPlanGuardado p;
    p.huellaDespues = Sha256(g.nuevo);
    const TEstudio despues = LeeW07(g.nuevo);
    p.metodo = MetodoDeCriterio(despues);
    const QString ruta = RutaNormal(g.ruta);
    const QString rutaAbierto = g.rutaAbierto.isEmpty() ? ruta : RutaNormal(g.rutaAbierto);
    if (!g.abierto) {
        p.cambia = true;
        p.cambios = ComparaEstudios(EstudioVacio(), despues);
        p.estudio = NuevoEstudio();
        p.estudioNuevo = true;
        return p;
    }
    const QByteArray &abierto = *g.abierto;
    p.huellaAntes = Sha256(abierto);
    p.cambia = p.huellaAntes != p.huellaDespues;
    if (p.cambia)
        p.cambios = ComparaEstudios(LeeW07(abierto), despues);
    // A content opened from a file is what that file held; one opened from the history
    // (no file) is not.
    const TEstadoArchivo &a = p.abierto =
        linajes.situacion(p.huellaAntes, rutaAbierto, !g.rutaAbierto.isEmpty(), &abierto);
    // The study the opened content is the current state of at its file, once what this
    // save records first is in; empty when the file as opened is a copy's.
    QString suyo;
    switch (a.situacion) {
    case Situacion::Registrado:
        suyo = a.estudio;
        p.firmas = a.firmas;
        break;
    case Situacion::Interrumpido:
        p.interrumpido = a.entrada;
        suyo = a.estudio;
        break;
    case Situacion::ModificadoFuera:
        p.externo = true;
        p.cambiosExternos = a.cambios;
        suyo = a.estudio;
        break;
    case Situacion::NoRegistrado:
        p.incorpora = true;
        suyo = NuevoEstudio();
        break;
    case Situacion::VersionAnterior:
        if (ruta != rutaAbierto)
            break;
        // An earlier version opened from the history and saved over its study's file: a
        // change of the study's current state. A window that opened the file itself is
        // behind the study instead.
        if (const std::optional<TEntrada> actual = linajes.actualEn(a.estudio, ruta); actual && g.rutaAbierto.isEmpty()) {
            if (const std::optional<QByteArray> bytes = almacen_.contenido(actual->contenido)) {
                p.huellaAntes = actual->contenido;
                p.cambia = p.huellaAntes != p.huellaDespues;
                p.cambios = p.cambia ? ComparaEstudios(LeeW07(*bytes), despues) : QList<TCambio>{};
                const QString estudio = a.estudio;
                p.abierto = linajes.situacion(p.huellaAntes, ruta, false);
                p.firmas = p.abierto.firmas;
                p.estudio = estudio;
                return p;
            }
        }
        p.bifurca = true;
        return p;
    case Situacion::Copia:
        break;
    }
    p.abierto.estudio = suyo.isEmpty() ? a.estudio : suyo;
    if (ruta == rutaAbierto && !suyo.isEmpty()) {
        p.estudio = suyo;
        p.estudioNuevo = p.incorpora;
        return p;
    }
    if (ruta != rutaAbierto) {
        // Another file: the study that lives there, when this content is its state.
        const TEstadoArchivo alli = linajes.situacion(p.huellaAntes, ruta, false);
        const bool suyaAlli = alli.entrada && RutaDeEstudio(*alli.entrada) == ruta;
        if (suyaAlli && alli.situacion == Situacion::Registrado) {
            p.estudio = alli.estudio;
            p.firmas = alli.firmas;
            return p;
        }
        if (suyaAlli && alli.situacion == Situacion::VersionAnterior) {
            p.bifurca = true;
            return p;
        }
    }
    // A study of its own at the file saved to, as a copy of the state it comes from.
    p.firmas.clear();
    p.estudio = NuevoEstudio();
    p.estudioNuevo = true;
    if (a.situacion == Situacion::Copia)
        p.copia = TCopia{a.estudio, a.rutaEstudio, a.entrada ? a.entrada->secuencia : 0};
    else if (p.incorpora || p.externo)
        p.copia = TCopia{p.abierto.estudio, rutaAbierto, 0}; // recorded in this same step
    else
        p.copia = copiaDe(linajes, a, p.huellaAntes);
    return p;
}

QList<TEntradaNueva> Registro::entradasDe(const TGuardado &g, const TPlanGuardado &p) const
{
    const QString ruta = RutaNormal(g.ruta);
    const QString rutaAbierto = g.rutaAbierto.isEmpty() ? ruta : RutaNormal(g.rutaAbierto);
    QList<TEntradaNueva> nuevas;
    if (p.interrumpido)
        nuevas << noLlego(*p.interrumpido, p.abierto.estudio, rutaAbierto, g.version);
    if (p.incorpora)
        nuevas << incorporacion(*g.abierto, rutaAbierto, p.abierto.estudio, std::nullopt, g.version);
    if (p.externo) {
        TEstadoArchivo externo = p.abierto;
        externo.cambios = p.cambiosExternos;
        nuevas << cambioExterno(externo, *g.abierto, rutaAbierto, g.motivoExterno, g.version);
    }
    if (p.cambia) {
        TEntradaNueva n;
        n.accion = Accion::Guardado;
        n.contenidoAnterior = p.huellaAntes;
        n.contenido = p.huellaDespues;
        n.bytes = g.nuevo;
        n.cambios = p.cambios;
        QJsonObject d{{Estudio, p.estudio}, {Motivo, g.motivo}, {Ruta, ruta}, {Version, g.version}};
        if (p.copia)
            d.insert(QStringLiteral("copia_de"), copiaJson(*p.copia));
        n.detalles = json(d);
        nuevas << n;
    } else if (p.copia) {
        nuevas << incorporacion(*g.abierto, ruta, p.estudio, p.copia, g.version);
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
                       {Estudio, p.estudio},
                       {Ruta, RutaNormal(g.ruta)},
                       {Version, g.version}});
    // The file's error is the one to report; a record that fails now too leaves the
    // save recorded without its outcome, and nothing more can be done.
    try {
        anexadas << almacen_.anexa({n});
    } catch (const std::exception &) {
    }
}

void Registro::exigeMotivo(const TGuardado &g, const TPlanGuardado &p, const QList<TFirma> &firmas)
{
    CompruebaMotivo(g.motivo);
    CompruebaMotivo(g.motivoExterno);
    if (p.externo && g.motivoExterno.trimmed().isEmpty())
        throw ErrorAplicacion(MensajesRegistro::MotivoExternoObligatorio.arg(CitaEnMensaje(RutaNormal(
            g.rutaAbierto.isEmpty() ? g.ruta : g.rutaAbierto))));
    if (!p.cambia || !g.motivo.trimmed().isEmpty())
        return;
    // A copy starts a study of its own: the state it copies keeps its signatures.
    if (!p.copia && !firmas.isEmpty())
        throw ErrorAplicacion(MensajesFirmas::MotivoObligatorio);
    // A study as it was opened is a recorded state once the save incorporates it.
    if (g.abierto && g.motivoObligatorio)
        throw ErrorAplicacion(MensajesRegistro::MotivoRequerido);
}

namespace {
// Whether the record still decides a save as it did when the user was asked: the same
// state of the same study as opened, the same study saved to, the same outside change.
bool mismaDecision(const TPlanGuardado &a, const TPlanGuardado &b)
{
    const auto entrada = [](const std::optional<TEntrada> &e) { return e ? e->secuencia : 0; };
    return a.abierto.situacion == b.abierto.situacion && a.bifurca == b.bifurca && a.incorpora == b.incorpora
        && a.externo == b.externo && a.abierto.huellaBase == b.abierto.huellaBase
        && entrada(a.interrumpido) == entrada(b.interrumpido) && bool(a.copia) == bool(b.copia)
        && a.estudioNuevo == b.estudioNuevo && (a.estudioNuevo || a.estudio == b.estudio)
        && (!a.copia || a.copia->entrada == b.copia->entrada);
}
} // namespace

QList<TEntrada> Registro::anexaGuardado(const TGuardado &g, const TPlanGuardado &p)
{
    return almacen_.anexaSegun([&](const QString &) {
        // Decided again from the record as it is under the lock.
        TPlanGuardado ahora = planea(g);
        if (ahora.bifurca || !mismaDecision(p, ahora))
            throw EstudioCambiado(MensajesRegistro::EstudioCambiado.arg(CitaEnMensaje(RutaNormal(g.ruta))));
        // Tokens made for a new study stay the ones the plan made.
        ahora.estudio = p.estudio;
        ahora.abierto.estudio = p.abierto.estudio;
        if (ahora.copia && p.copia)
            ahora.copia->estudio = p.copia->estudio;
        // The file must still hold what a save that never reached it left there.
        if (ahora.interrumpido) {
            const QString abierto = g.rutaAbierto.isEmpty() ? g.ruta : g.rutaAbierto;
            bool igual = false;
            try {
                igual = LeeBytes(abierto) == *g.abierto;
            } catch (const ErrorAplicacion &) {
            }
            if (!igual)
                throw EstudioCambiado(MensajesRegistro::EstudioCambiado.arg(CitaEnMensaje(RutaNormal(g.ruta))));
        }
        QList<TEntradaNueva> nuevas = entradasDe(g, ahora);
        // The criterion recorded is the one in force as the entry goes in.
        const std::optional<TCriterioRegistrado> criterio =
            ahora.cambia ? Criterios(almacen_).vigente(ahora.metodo) : std::nullopt;
        if (!ahora.anulaFirmas() && !criterio)
            return nuevas;
        QJsonObject detalles = QJsonDocument::fromJson(nuevas.back().detalles.toUtf8()).object();
        if (ahora.anulaFirmas()) {
            // A signature made since the plan is annulled too.
            exigeMotivo(g, ahora, ahora.firmas);
            QJsonArray anuladas;
            for (const TFirma &f : std::as_const(ahora.firmas))
                anuladas.append(f.entrada);
            detalles.insert(QStringLiteral("firmas_anuladas"), anuladas);
        }
        if (criterio)
            detalles.insert(ClaveDetalleCriterio, DetalleCriterio(criterio->vigente));
        nuevas.back().detalles = json(detalles);
        return nuevas;
    });
}

QList<TEntrada> Registro::guarda(const TGuardado &g, PasoArchivo &archivo)
{
    const TPlanGuardado p = planea(g);
    if (p.bifurca)
        throw EstudioCambiado(MensajesRegistro::EstudioCambiado.arg(CitaEnMensaje(RutaNormal(g.ruta))));
    exigeMotivo(g, p, p.firmas);
    archivo.escribeTemporal();
    QList<TEntrada> anexadas;
    try {
        anexadas = anexaGuardado(g, p);
    } catch (...) {
        archivo.descarta();
        throw;
    }
    try {
        if (g.trasConfirmar)
            g.trasConfirmar();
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
    if (p.bifurca)
        throw EstudioCambiado(MensajesRegistro::EstudioCambiado.arg(CitaEnMensaje(RutaNormal(g.ruta))));
    exigeMotivo(g, p, p.firmas);
    QList<TEntrada> anexadas;
    bool confirmado = false;
    try {
        const QString sinConfirmar = GuardaBytes(g.nuevo, g.ruta, ObjetoGuardado::Estudio, [&] {
            anexadas = anexaGuardado(g, p);
            confirmado = true;
            if (g.trasConfirmar)
                g.trasConfirmar();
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
    // An issue without a content is still recorded, with contenido left empty; hashing the empty
    // bytes would name a content that is no study.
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

TIncorporacion Registro::incorporaArchivo(const QByteArray &bytes, const QString &rutaDada, const QString &motivo)
{
    LeeW07(bytes); // only a study is incorporated
    CompruebaMotivo(motivo);
    const QString ruta = RutaNormal(rutaDada);
    const QString h = Sha256(bytes);
    TIncorporacion hecho;
    const QString nuevo = NuevoEstudio();
    const QList<TEntrada> anexadas = almacen_.anexaSegun([&](const QString &) -> QList<TEntradaNueva> {
        Linajes linajes(almacen_);
        const TEstadoArchivo a = hecho.antes = linajes.situacion(h, ruta, true, &bytes);
        switch (a.situacion) {
        case Situacion::NoRegistrado:
            return {incorporacion(bytes, ruta, nuevo, std::nullopt, Textos::Version)};
        case Situacion::Copia:
            return {incorporacion(bytes, ruta, nuevo, TCopia{a.estudio, a.rutaEstudio, a.entrada->secuencia},
                                  Textos::Version)};
        case Situacion::ModificadoFuera:
            if (motivo.trimmed().isEmpty())
                throw ErrorAplicacion(MensajesRegistro::FaltaMotivoExterno.arg(rutaDada));
            return {cambioExterno(a, bytes, ruta, motivo, Textos::Version)};
        case Situacion::Interrumpido:
            return {noLlego(*a.entrada, a.estudio, ruta, Textos::Version)};
        case Situacion::Registrado:
        case Situacion::VersionAnterior:
            break;
        }
        return {};
    });
    if (!anexadas.isEmpty())
        hecho.entrada = anexadas.front();
    return hecho;
}

QList<TEntrada> Registro::linaje(const QString &huella, const QString &ruta)
{
    QList<TEntrada> linaje;
    almacen_.enUnaVista([&] {
        Linajes linajes(almacen_);
        linajes.precarga(huella);
        const TEstadoArchivo e = linajes.situacion(huella, ruta, false);
        if (e.situacion != Situacion::NoRegistrado)
            linaje = linajes.linaje(e.situacion == Situacion::ModificadoFuera ? e.huellaBase : huella, e.estudio);
    });
    return linaje;
}

std::optional<TAlteracion> Registro::compruebaEntradas(const QList<TEntrada> &entradas, const QSet<QString> &contenidos)
{
    std::optional<TAlteracion> primera;
    const auto falla = [&](qint64 entrada, const QString &causa) {
        if (!primera || entrada < primera->entrada)
            primera = TAlteracion{entrada, causa};
    };
    // Each entry hashed once; the entries before them that are not among them, read at once
    // (in the same view, the rows these are).
    QHash<qint64, const TEntrada *> leidas;
    QHash<qint64, bool> integras;
    for (const TEntrada &e : entradas)
        if (!leidas.contains(e.secuencia)) {
            leidas.insert(e.secuencia, &e);
            integras.insert(e.secuencia, HuellaDe(e) == e.huella);
        }
    QList<qint64> previas;
    for (const TEntrada &e : entradas)
        if (e.secuencia > 1 && !leidas.contains(e.secuencia - 1))
            previas << e.secuencia - 1;
    const QList<TEntrada> otras = almacen_.entradas(previas);
    for (const TEntrada &e : otras)
        if (!leidas.contains(e.secuencia)) {
            leidas.insert(e.secuencia, &e);
            integras.insert(e.secuencia, HuellaDe(e) == e.huella);
        }
    for (const TEntrada &e : entradas) {
        if (!integras.value(e.secuencia))
            falla(e.secuencia, MensajesRegistro::CausaHuella);
        if (e.secuencia <= 1) {
            if (e.huellaAnterior != HuellaInicial())
                falla(e.secuencia, MensajesRegistro::CausaEnlace);
            continue;
        }
        const TEntrada *previa = leidas.value(e.secuencia - 1);
        if (!previa)
            falla(e.secuencia - 1, MensajesRegistro::CausaFalta);
        else if (!integras.value(previa->secuencia))
            falla(previa->secuencia, MensajesRegistro::CausaHuella);
        else if (previa->huella != e.huellaAnterior)
            falla(e.secuencia, MensajesRegistro::CausaEnlace);
    }
    // Each content named by the first of these entries that cites it.
    QHash<QString, qint64> citas;
    for (const TEntrada &e : entradas)
        for (const QString *c : {&e.contenido, &e.contenidoAnterior}) {
            auto i = citas.find(*c);
            if (i == citas.end())
                citas.insert(*c, e.secuencia);
            else
                *i = std::min(*i, e.secuencia);
        }
    const QHash<QString, QByteArray> guardados = almacen_.contenidos(QStringList(contenidos.cbegin(), contenidos.cend()));
    for (const QString &c : contenidos) {
        const auto g = guardados.constFind(c);
        const std::optional<QByteArray> bytes = g == guardados.cend() ? std::nullopt : std::optional<QByteArray>(*g);
        const qint64 cita = citas.value(c, std::numeric_limits<qint64>::max());
        if (!bytes)
            falla(cita, MensajesRegistro::CausaContenidoFalta);
        else if (Sha256(*bytes) != c)
            falla(cita, MensajesRegistro::CausaContenidoAlterado);
    }
    return primera;
}

TEstadoArchivo Registro::estadoDe(const QString &h, const QString &ruta)
{
    TEstadoArchivo estado;
    almacen_.enUnaVista([&] { estado = Linajes(almacen_).situacion(h, ruta, !ruta.isEmpty()); });
    return estado;
}

TEstadoArchivo Registro::verificaArchivo(const QByteArray &bytes, const QString &ruta)
{
    TEstadoArchivo estado;
    almacen_.enUnaVista([&] { estado = verificaEnVista(bytes, ruta); });
    return estado;
}

TEstadoArchivo Registro::verificaEnVista(const QByteArray &bytes, const QString &ruta)
{
    Linajes linajes(almacen_);
    const QString h = Sha256(bytes);
    linajes.precarga(h);
    TEstadoArchivo estado = linajes.situacion(h, ruta, !ruta.isEmpty(), &bytes);
    if (estado.situacion == Situacion::NoRegistrado)
        return estado;
    QList<TEntrada> historia =
        linajes.linaje(estado.situacion == Situacion::ModificadoFuera ? estado.huellaBase : h, estado.estudio);
    if (estado.entrada)
        historia.append(*estado.entrada);
    QSet<QString> contenidos;
    for (const TEntrada &e : historia)
        for (const QString &c : {e.contenido, e.contenidoAnterior})
            if (!c.isEmpty())
                contenidos.insert(c);
    estado.alteracion = compruebaEntradas(historia, contenidos);
    return estado;
}

std::optional<TAlteracion> Registro::verificaRegistro(qint64 &entradas)
{
    VerificaCadena verificador;
    std::optional<TAlteracion> alteracion;
    // The last pages' checks still ask the store: in the same view.
    almacen_.enUnaVista([&] {
        almacen_.recorre(verificador);
        alteracion = verificador.resultado();
    });
    entradas = verificador.entradas();
    if (!alteracion && verificador.cabeza())
        almacen_.cadenaVerificada(*verificador.cabeza());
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
