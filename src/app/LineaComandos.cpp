#include "app/LineaComandos.h"
#include "app/LineaFirmas.h"
#include "core/calc/EstudioCalculado.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/print/Grafica.h"
#include "core/print/PaginasImpresas.h"
#include "core/report/Exportacion.h"
#include "core/report/LineasInforme.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/study/ValidaCaptura.h"
#include "ui/print/LienzoQt.h"

#include <QIODevice>
#include <functional>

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

// The study in the file on the one road.
TEstudioCalculado estudioCalculado(const QString &archivo)
{
    return CalculaEstudio(AbreW07(archivo));
}

// The same, with the signatures of the very bytes it was read from.
TEstudioCalculado estudioCalculado(const QString &archivo, FirmasDeLectura *firmas, TFirmasEstudio &firmado)
{
    if (!firmas)
        return estudioCalculado(archivo);
    const QByteArray bytes = LeeBytes(archivo);
    TEstudio estudio = LeeW07(bytes);
    estudio.archivo = archivo;
    TEstudioCalculado calculado = CalculaEstudio(estudio);
    firmado = firmas->de(bytes);
    return calculado;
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
} // namespace

int InformeEnSalida(const QString &archivo, QTextStream &salida, QTextStream &errores, FirmasDeLectura *firmas)
{
    return ejecuta(errores, [&] {
        TFirmasEstudio firmado;
        const TEstudioCalculado calculado = estudioCalculado(archivo, firmas, firmado);
        for (const QString &linea : LineasInforme(calculado, firmado))
            salida << linea << '\n';
        salida.flush();
    });
}

int PaginaEnPdf(PaginaPdf pagina, const QString &pdf, const QString &archivo, QTextStream &errores,
                FirmasDeLectura *firmas)
{
    return ejecuta(errores, [&] {
        if (pagina == PaginaPdf::InfoGeneral) {
            const TEstudio estudio = AbreW07(archivo);
            // Nothing to compute, but an incomplete study is refused as by the others.
            CuentasComprobadas(estudio);
            ImprimePdf(pdf, [&](Lienzo &lienzo) { ImprimeInfoGeneral(lienzo, estudio); },
                       {estudio.emetodo, estudio.eanalista});
        } else {
            const bool conFirmas = pagina == PaginaPdf::Resultados || pagina == PaginaPdf::Todas;
            TFirmasEstudio firmado;
            const TEstudioCalculado calculado = estudioCalculado(archivo, conFirmas ? firmas : nullptr, firmado);
            ImprimePdf(
                pdf,
                [&](Lienzo &lienzo) {
                    if (pagina == PaginaPdf::Resultados)
                        ImprimeResultados(lienzo, calculado, firmado);
                    else if (pagina == PaginaPdf::Grafica)
                        ImprimeGrafica(lienzo, calculado);
                    else
                        ImprimeTodas(lienzo, calculado, firmado);
                },
                {calculado.estudio.emetodo, calculado.estudio.eanalista});
        }
    });
}

int GraficaEnSvg(const QString &svg, const QString &archivo, QTextStream &errores)
{
    return ejecuta(errores, [&] {
        const TDatosGrafica datos = DatosGrafica(estudioCalculado(archivo));
        // A row of about 48 pixels per condition under a fixed head and axis.
        const QSize tamano(960, 220 + 48 * int(datos.intervalos.size()));
        ImprimeSvg(svg, tamano, datos.titulo, [&](Lienzo &lienzo) {
            constexpr int Margen = 16;
            DibujaGrafica(lienzo, datos,
                          TAreaGrafica{Margen, Margen, tamano.width() - 2 * Margen, tamano.height() - 2 * Margen}, 10);
        });
    });
}

int ExportaEnSalida(const TFormatoExportacion &formato, const QStringList &archivos, QTextStream &salida,
                    QTextStream &errores, FirmasDeLectura *firmas)
{
    int estado = 0;
    // Each study as its file gives it: its results, or its message.
    const auto exportado = [&](const QString &archivo) {
        TEstudioExportado estudio{archivo, std::nullopt, {}, {}};
        try {
            estudio.calculado = estudioCalculado(archivo, firmas, estudio.firmas);
        } catch (const std::exception &e) {
            estudio.error = MensajeDe(e);
            estado = 1;
        }
        return estudio;
    };
    if (const TEscritorPorPartes *partes = formato.porPartes) {
        // A study at a time: memory stays that of one study, however many there are.
        return ejecuta(errores, [&] {
            escribeBytes(salida, partes->inicio());
            bool primero = true;
            for (const QString &archivo : archivos) {
                escribeBytes(salida, partes->estudio(exportado(archivo), primero));
                primero = false;
            }
            escribeBytes(salida, partes->fin(primero));
        }) | estado;
    }
    QList<TEstudioExportado> estudios;
    for (const QString &archivo : archivos) {
        estudios << exportado(archivo);
        if (!formato.variosEstudios && !estudios.back().calculado) {
            errores << estudios.back().error << Qt::endl;
            return estado;
        }
    }
    return ejecuta(errores, [&] { escribeBytes(salida, formato.escribe(estudios)); }) | estado;
}
