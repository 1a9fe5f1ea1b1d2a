#include "core/registro/LineasRegistro.h"
#include "core/comun/TextosRegistro.h"
#include "core/registro/Anclaje.h"
#include "core/registro/Firmas.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {
QString escapa(const QString &valor)
{
    QString t;
    t.reserve(valor.size());
    for (QChar c : valor) {
        switch (c.unicode()) {
        case '\\': t += QLatin1String("\\\\"); break;
        case '\t': t += QLatin1String("\\t"); break;
        case '\n': t += QLatin1String("\\n"); break;
        case '\r': t += QLatin1String("\\r"); break;
        default: t += c;
        }
    }
    return t;
}

// The past participle an entry's action takes in "... por USER".
QString hecho(const TEntrada &e)
{
    if (EsAccion(e, Accion::Incorporacion))
        return PalabrasRegistro::Incorporado;
    if (EsAccion(e, Accion::CambioExterno))
        return PalabrasRegistro::CambioExternoRegistrado;
    return PalabraAccion(e.accion);
}

QString quienCuando(const TEntrada &e, const QString &accion)
{
    return MensajesRegistro::QuienCuando.arg(accion, e.usuario, e.estacion, FechaHoraLocal(e.instante, e.desplazamiento));
}

// Whether a save (or a change made outside the program, taken in) among the entries
// replaced the signed state after the signature (and its file did replace the old one).
bool anulada(const TEntrada &firma, const QList<TEntrada> &entradas)
{
    const auto mismoPaso = [](const TEntrada &a, const TEntrada &b) {
        return a.contenidoAnterior == b.contenidoAnterior && a.contenido == b.contenido;
    };
    for (const TEntrada &g : entradas) {
        const bool reemplaza = EsAccion(g, Accion::Guardado) || EsAccion(g, Accion::CambioExterno);
        if (!reemplaza || g.contenidoAnterior != firma.contenido || g.secuencia < firma.secuencia)
            continue;
        const bool sinReemplazo = std::any_of(entradas.cbegin(), entradas.cend(), [&](const TEntrada &e) {
            return EsAccion(e, Accion::ArchivoNoReemplazado) && e.secuencia > g.secuencia && mismoPaso(e, g);
        });
        if (!sinReemplazo)
            return true;
    }
    return false;
}
} // namespace

QList<TFilaHistorial> FilasHistorial(const QList<TEntrada> &entradas)
{
    QList<TFilaHistorial> filas;
    for (const TEntrada &e : entradas) {
        const QJsonObject d = QJsonDocument::fromJson(e.detalles.toUtf8()).object();
        TFilaHistorial f;
        f.entrada = e.secuencia;
        f.fechaHora = FechaHoraLocal(e.instante, e.desplazamiento);
        f.usuario = e.usuario;
        f.estacion = e.estacion;
        f.accion = PalabraAccion(e.accion);
        f.motivo = d.value(QLatin1String("motivo")).toString();
        f.contenido = e.contenido;
        if (const std::optional<TFirma> firma = FirmaDeEntrada(e)) {
            if (anulada(e, entradas))
                f.accion = MensajesFirmas::FirmaAnulada;
            f.lugar = EtiquetaSignificado(firma->significado);
            f.nuevo = QStringLiteral("%1 (%2)").arg(firma->nombre, firma->usuario);
            filas.append(f);
            continue;
        }
        // A study that starts as a copy says of what, before its changes.
        if (const std::optional<TCopia> copia = CopiaDe(e)) {
            TFilaHistorial c = f;
            c.nuevo = copia->entrada > 0 ? PalabrasRegistro::CopiaDe.arg(copia->ruta).arg(copia->entrada)
                                         : PalabrasRegistro::CopiaDeSinEstado.arg(copia->ruta);
            filas.append(c);
            if (e.cambios.isEmpty())
                continue;
        }
        if (e.cambios.isEmpty()) {
            if (d.contains(QLatin1String("emitido"))) {
                f.lugar = PalabraEmitido(d.value(QLatin1String("emitido")).toString());
                QStringList veredicto;
                for (const QJsonValue &v : d.value(QLatin1String("veredicto")).toArray())
                    veredicto << v.toString();
                f.nuevo = veredicto.join(QLatin1String("; "));
            } else {
                f.nuevo = d.value(QLatin1String("error")).toString();
            }
            filas.append(f);
            continue;
        }
        for (const TCambio &c : e.cambios) {
            TFilaHistorial g = f;
            g.lugar = PalabraLugar(c.lugar);
            g.anterior = c.anterior;
            g.nuevo = c.nuevo;
            filas.append(g);
        }
    }
    return filas;
}

QStringList LineasHistorial(const QList<TFilaHistorial> &filas)
{
    QStringList lineas{MensajesRegistro::CabeceraHistorial};
    for (const TFilaHistorial &f : filas) {
        QStringList campos = CamposHistorial(f);
        for (QString &c : campos)
            c = escapa(c);
        lineas << campos.join(QLatin1Char('\t'));
    }
    return lineas;
}

namespace {
// A signed state's signatures, or that the file carries none.
QStringList lineasFirmas(const QString &archivo, const TEstadoArchivo &estado)
{
    const bool conFirmas = estado.situacion == Situacion::Registrado || estado.situacion == Situacion::Copia;
    if (!conFirmas || estado.alteracion || estado.firmas.isEmpty())
        return {MensajesFirmas::ArchivoSinFirmas.arg(archivo)};
    QStringList lineas;
    for (const TFirma &f : estado.firmas)
        lineas << MensajesFirmas::ArchivoFirma.arg(archivo, TextoFirma(f));
    return lineas;
}
} // namespace

QStringList LineasVerificacion(const QString &archivo, const TEstadoArchivo &estado)
{
    QString linea;
    QStringList cambios;
    switch (estado.situacion) {
    case Situacion::NoRegistrado:
        return QStringList{MensajesRegistro::ArchivoNoRegistrado.arg(archivo)} << lineasFirmas(archivo, estado);
    case Situacion::Registrado:
        linea = MensajesRegistro::ArchivoRegistrado.arg(archivo) + quienCuando(*estado.entrada, hecho(*estado.entrada));
        break;
    case Situacion::VersionAnterior:
        linea = MensajesRegistro::ArchivoVersionAnterior.arg(archivo)
              + quienCuando(*estado.entrada, MensajesRegistro::ReemplazadaPor);
        break;
    case Situacion::Copia:
        linea = MensajesRegistro::ArchivoCopia.arg(archivo, estado.rutaEstudio).arg(estado.entrada->secuencia)
              + quienCuando(*estado.entrada, hecho(*estado.entrada));
        break;
    case Situacion::ModificadoFuera:
        linea = MensajesRegistro::ArchivoModificadoFuera.arg(archivo)
              + MensajesRegistro::UltimoRegistrado.arg(estado.entrada->secuencia);
        for (const TCambio &c : estado.cambios)
            cambios << MensajesRegistro::CambioFuera.arg(archivo, PalabraLugar(c.lugar), c.anterior, c.nuevo);
        break;
    case Situacion::Interrumpido:
        linea = MensajesRegistro::ArchivoInterrumpido.arg(archivo).arg(estado.entrada->secuencia);
        break;
    }
    QStringList lineas{linea};
    lineas << cambios;
    if (estado.alteracion)
        lineas << MensajesRegistro::LinajeAlterado.arg(archivo, estado.alteracion->mensaje());
    return lineas << lineasFirmas(archivo, estado);
}

QStringList LineasAncla(AlmacenRegistro &almacen)
{
    QStringList lineas{TextoAncla(AnclaDe(almacen))};
    if (!almacen.rechazo().isEmpty())
        lineas << almacen.rechazo();
    return lineas;
}

QStringList LineasVerificacionRegistro(Registro &registro, bool &bien)
{
    QStringList lineas;
    registro.almacen().enUnaVista([&] {
        qint64 entradas = 0;
        const std::optional<TAlteracion> alteracion = registro.verificaRegistro(entradas);
        lineas << (alteracion ? alteracion->mensaje() : MensajesRegistro::Integro.arg(entradas))
               << LineasAncla(registro.almacen());
        bien = !alteracion && registro.almacen().rechazo().isEmpty();
    });
    return lineas;
}
