#include "app/LineaComandos.h"
#include "app/LineaCriterios.h"
#include "app/LineaFirmas.h"
#include "core/calc/EstudioCalculado.h"
#include "core/calc/TextosEquivalencia.h"
#include "core/comun/Textos.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/print/Grafica.h"
#include "core/print/PaginasImpresas.h"
#include "core/report/Exportacion.h"
#include "core/report/LineasInforme.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/study/ValidaCaptura.h"
#include "core/print/Lienzo.h"
#include "core/registro/Linajes.h"
#include "core/registro/Registro.h"
#include "core/comun/TextosRegistro.h"

#include <QIODevice>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {
// The message of a failure as the error box shows it.
QString MensajeDe(const std::exception &error)
{
    const auto *propio = dynamic_cast<const ErrorAplicacion *>(&error);
    return MensajeConPunto(propio ? propio->mensaje() : QString::fromLocal8Bit(error.what()));
}

// Runs the work; a failure's message goes to the error stream and gives status 1.
int ejecuta(QTextStream &errores, const std::function<void()> &trabajo)
{
    try {
        trabajo();
        return 0;
    } catch (const std::exception &e) {
        errores << MensajeDe(e) << Qt::endl;
    }
    return 1;
}

// The study in the file, its warning (a file that may be cut short) on the error stream.
TEstudio abre(const QString &archivo, QTextStream &errores)
{
    QString aviso;
    TEstudio estudio = AbreW07(archivo, &aviso);
    if (!aviso.isEmpty())
        errores << aviso << Qt::endl;
    return estudio;
}

// The laboratory's band of plausible values, read once for all the files of a command.
const TBandaPlausible &banda()
{
    static const TBandaPlausible b = BandaDelLaboratorio();
    return b;
}

// The study judged by the criterion criterios gives for it, if any.
void juzga(TEstudioCalculado &calculado, CriteriosDeLectura *criterios)
{
    if (criterios)
        JuzgaConCriterio(calculado, criterios->para(calculado.estudio));
}

// The study in the file on the one road.
TEstudioCalculado estudioCalculado(const QString &archivo, QTextStream &errores, CriteriosDeLectura *criterios = nullptr)
{
    TEstudioCalculado calculado = CalculaEstudio(abre(archivo, errores), banda());
    juzga(calculado, criterios);
    return calculado;
}

// A study file as the modes that show its signatures and record its issues read it: its
// bytes once, for both.
struct TLeido {
    TEstudio estudio;
    QByteArray bytes;
};

TLeido lee(const QString &archivo, QTextStream &errores)
{
    TLeido leido;
    leido.bytes = LeeBytes(archivo);
    bool cortado = false;
    leido.estudio = LeeW07(leido.bytes, &cortado);
    leido.estudio.archivo = archivo;
    if (cortado)
        errores << Mensajes::ArchivoSinFinDeLinea.arg(CitaEnMensaje(archivo)) << Qt::endl;
    return leido;
}

// The same on the one road, with the signatures of the very bytes it was read from, judged
// by the criterion criterios gives for it; bytes receives them.
TEstudioCalculado estudioCalculado(const QString &archivo, QTextStream &errores, FirmasDeLectura *firmas,
                                   TFirmasEstudio &firmado, CriteriosDeLectura *criterios, QByteArray *bytes = nullptr)
{
    if (!firmas)
        return estudioCalculado(archivo, errores, criterios);
    TLeido leido = lee(archivo, errores);
    TEstudioCalculado calculado = CalculaEstudio(leido.estudio, banda());
    firmado = firmas->de(leido.bytes, archivo);
    juzga(calculado, criterios);
    if (bytes)
        *bytes = std::move(leido.bytes);
    return calculado;
}

// The issue of a recorded study, once it left: what, where ("-": standard output), and
// its verdict lines when it was computed. The study and the file written are named by
// their absolute paths, as every entry names a study: a path as typed depends on the
// folder the command ran in.
void anota(FirmasDeLectura *firmas, const QByteArray &bytes, const QString &archivo, Accion accion,
           const QString &emitido, const QString &destino, const QStringList &veredicto, const QString &que)
{
    if (!firmas)
        return;
    TEmision emision;
    emision.accion = accion;
    emision.ruta = RutaNormal(archivo);
    emision.emitido = emitido;
    emision.destino = destino == QLatin1String("-") ? PalabrasRegistro::SalidaEstandar : RutaNormal(destino);
    emision.veredicto = veredicto;
    firmas->anotaEmision(bytes, emision, que);
}

// The key of a page issued as a PDF.
QString clavePagina(PaginaPdf pagina, bool conEquivalencia)
{
    switch (pagina) {
    case PaginaPdf::InfoGeneral: return ClaveEmitido(Emitido::PaginaInfoGeneral);
    case PaginaPdf::Resultados: return ClaveEmitido(Emitido::PaginaResultados);
    case PaginaPdf::Grafica: return ClaveEmitido(Emitido::PaginaGrafica);
    case PaginaPdf::Equivalencia: return ClaveEmitido(Emitido::PaginaEquivalencia);
    case PaginaPdf::Todas: break;
    }
    return ClaveEmitido(conEquivalencia ? Emitido::PaginasTodasConEquivalencia : Emitido::PaginasTodas);
}

// Bytes as they are: a text stream would drop a byte-order mark.
void escribeBytes(QTextStream &salida, const QByteArray &bytes)
{
    salida.flush();
    if (QIODevice *dispositivo = salida.device())
        dispositivo->write(bytes);
    else
        salida << QString::fromUtf8(bytes);
}

// A file's bytes to the name given: "-" is standard output, any other name the checked
// save, whose warning goes to the error stream.
void entrega(const QByteArray &bytes, const QString &destino, QTextStream &salida, QTextStream &errores)
{
    if (destino == QLatin1String("-")) {
        escribeBytes(salida, bytes);
        return;
    }
    const QString aviso = GuardaBytes(bytes, destino, ObjetoGuardado::Archivo);
    if (!aviso.isEmpty())
        errores << aviso << Qt::endl;
}
} // namespace

SalidaEstandar::SalidaEstandar()
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 SalidaEstandar::writeData(const char *datos, qint64 cuantos)
{
    if (fallo_)
        return -1;
    try {
        EscribeTodo(STDOUT_FILENO, QByteArray::fromRawData(datos, qsizetype(cuantos)));
        return cuantos;
    } catch (const ErrorAplicacion &e) {
        fallo_ = MensajeConPunto(e.mensaje());
    }
    return -1;
}

int InformeEnSalida(const QString &archivo, QTextStream &salida, QTextStream &errores, FirmasDeLectura *firmas,
                    CriteriosDeLectura *criterios)
{
    return ejecuta(errores, [&] {
        TFirmasEstudio firmado;
        const TEstudioCalculado calculado = estudioCalculado(archivo, errores, firmas, firmado, criterios);
        for (const QString &linea : LineasInforme(calculado, firmado))
            salida << linea << '\n';
        salida.flush();
    });
}

int PaginaEnPdf(const TDibujo &dibujo, PaginaPdf pagina, const QString &pdf, const QString &archivo,
                QTextStream &salida, QTextStream &errores, FirmasDeLectura *firmas, CriteriosDeLectura *criterios)
{
    return ejecuta(errores, [&] {
        QByteArray bytes;
        QByteArray estudioLeido;
        QStringList veredicto;
        TFirmasEstudio firmado;
        bool conEquivalencia = false;
        if (pagina == PaginaPdf::InfoGeneral) {
            TLeido leido = firmas ? lee(archivo, errores) : TLeido{abre(archivo, errores), {}};
            // Nothing to compute, but an incomplete study is refused as by the others.
            CuentasComprobadas(leido.estudio);
            if (firmas)
                firmado = firmas->de(leido.bytes, archivo);
            bytes = dibujo.pdf([&](Lienzo &lienzo) { ImprimeInfoGeneral(lienzo, leido.estudio, firmado); },
                               leido.estudio.emetodo, leido.estudio.eanalista);
            estudioLeido = std::move(leido.bytes);
        } else {
            const TEstudioCalculado calculado =
                estudioCalculado(archivo, errores, firmas, firmado, criterios, &estudioLeido);
            if (pagina == PaginaPdf::Equivalencia && !calculado.equivalencia)
                throw ErrorAplicacion(MensajesEquivalencia::SinCriterio);
            conEquivalencia = calculado.equivalencia.has_value();
            veredicto = VeredictoDe(calculado);
            bytes = dibujo.pdf(
                [&](Lienzo &lienzo) {
                    if (pagina == PaginaPdf::Resultados)
                        ImprimeResultados(lienzo, calculado, firmado);
                    else if (pagina == PaginaPdf::Grafica)
                        ImprimeGrafica(lienzo, calculado, firmado);
                    else if (pagina == PaginaPdf::Equivalencia)
                        ImprimeEquivalencia(lienzo, calculado, firmado);
                    else
                        ImprimeTodas(lienzo, calculado, firmado);
                },
                calculado.estudio.emetodo, calculado.estudio.eanalista);
        }
        entrega(bytes, pdf, salida, errores);
        anota(firmas, estudioLeido, archivo, Accion::ImpresionPdf, clavePagina(pagina, conEquivalencia), pdf, veredicto,
              MensajesRegistro::LaImpresionPdf);
    });
}

int GraficaEnSvg(const TDibujo &dibujo, const QString &svg, const QString &archivo, QTextStream &salida,
                 QTextStream &errores, FirmasDeLectura *registro, CriteriosDeLectura *criterios)
{
    return ejecuta(errores, [&] {
        TFirmasEstudio firmado;
        QByteArray leido;
        const TEstudioCalculado calculado = estudioCalculado(archivo, errores, registro, firmado, criterios, &leido);
        const TDatosGrafica datos = DatosGrafica(calculado);
        // A row of about 48 pixels per condition under a fixed head and axis.
        const QSize tamano(960, 220 + 48 * int(datos.intervalos.size()));
        entrega(dibujo.svg(tamano, datos.titulo,
                           [&](Lienzo &lienzo) {
                               constexpr int Margen = 16;
                               DibujaGrafica(lienzo, datos,
                                             TAreaGrafica{Margen, Margen, tamano.width() - 2 * Margen,
                                                          tamano.height() - 2 * Margen},
                                             10);
                           }),
                svg, salida, errores);
        anota(registro, leido, archivo, Accion::Exportacion, ClaveEmitido(Emitido::GraficaSvg), svg,
              VeredictoDe(calculado), MensajesRegistro::LaExportacion);
    });
}

int ExportaEnSalida(const TFormatoExportacion &formato, const QStringList &archivos, QTextStream &salida,
                    QTextStream &errores, FirmasDeLectura *firmas, CriteriosDeLectura *criterios)
{
    int estado = 0;
    // The studies read, for their issues once the output is out.
    QList<std::pair<QByteArray, TEstudioExportado>> hechos;
    // Each study as its file gives it: its results, or its message.
    const auto exportado = [&](const QString &archivo) {
        TEstudioExportado estudio{archivo, std::nullopt, {}, {}};
        QByteArray bytes;
        try {
            estudio.calculado = estudioCalculado(archivo, errores, firmas, estudio.firmas, criterios, &bytes);
        } catch (const std::exception &e) {
            estudio.error = MensajeDe(e);
            estado = 1;
        }
        return std::pair(bytes, estudio);
    };
    const auto anotaHechos = [&] {
        for (const auto &[bytes, estudio] : std::as_const(hechos))
            if (estudio.calculado)
                anota(firmas, bytes, estudio.archivo, Accion::Exportacion, ClaveExportacion(formato.opcion),
                      QStringLiteral("-"), VeredictoDe(*estudio.calculado), MensajesRegistro::LaExportacion);
        hechos.clear();
    };
    if (const TEscritorPorPartes *partes = formato.porPartes) {
        // A study at a time: memory stays that of one study, however many there are.
        return ejecuta(errores, [&] {
            escribeBytes(salida, partes->inicio());
            bool primero = true;
            for (const QString &archivo : archivos) {
                auto [bytes, estudio] = exportado(archivo);
                escribeBytes(salida, partes->estudio(estudio, primero));
                primero = false;
                // A study's issue once its part is out; only its signatures and verdict kept.
                if (estudio.calculado)
                    hechos.append({bytes, estudio});
                anotaHechos();
            }
            escribeBytes(salida, partes->fin(primero));
        }) | estado;
    }
    QList<TEstudioExportado> estudios;
    for (const QString &archivo : archivos) {
        hechos << exportado(archivo);
        estudios << hechos.back().second;
        if (!formato.variosEstudios && !estudios.back().calculado) {
            errores << estudios.back().error << Qt::endl;
            return estado;
        }
    }
    const int escrito = ejecuta(errores, [&] {
        escribeBytes(salida, formato.escribe(estudios));
        salida.flush();
        anotaHechos();
    });
    return escrito | estado;
}

void CallaAvisosDeQt()
{
    qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext &, const QString &texto) {
        if (tipo != QtFatalMsg)
            return;
        // The program ends here: its last words on one line.
        std::fprintf(stderr, "%s\n", CitaEnMensaje(texto).toUtf8().constData());
    });
}
