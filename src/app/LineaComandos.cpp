#include "app/LineaComandos.h"
#include "core/study/ValidaCaptura.h"
#include "core/calc/Ucalculo.h"
#include "core/files/Uarchivo.h"
#include "ui/print/LienzoQt.h"
#include "core/print/Uprint1.h"
#include "core/report/LineasInforme.h"
#include "core/rtl/ErrorAplicacion.h"

#include <functional>

namespace {
// Runs the work; a failure's message goes to the error stream and gives status 1.
int ejecuta(QTextStream &errores, const std::function<void()> &trabajo)
{
    try {
        trabajo();
        return 0;
    } catch (const ErrorAplicacion &e) {
        errores << MensajeConPunto(e.mensaje()) << Qt::endl;
    } catch (const std::exception &e) {
        errores << MensajeConPunto(QString::fromLocal8Bit(e.what())) << Qt::endl;
    }
    return 1;
}

// The study in the file, once the completeness check has passed.
TEstudio estudioCompleto(const QString &archivo)
{
    TEstudio estudio = AbreW07(archivo);
    if (const auto fallo = PrimerFalloCaptura(estudio))
        throw ErrorAplicacion(fallo->mensaje);
    return estudio;
}
} // namespace

int InformeEnSalida(const QString &archivo, QTextStream &salida, QTextStream &errores)
{
    return ejecuta(errores, [&] {
        const TEstudio estudio = estudioCompleto(archivo);
        TResultados resultados;
        CalculaEstabilidad(estudio, resultados);
        for (const QString &linea : LineasInforme(estudio, resultados))
            salida << linea << '\n';
        salida.flush();
    });
}

int PaginaEnPdf(PaginaPdf pagina, const QString &pdf, const QString &archivo, QTextStream &errores)
{
    return ejecuta(errores, [&] {
        if (pagina == PaginaPdf::InfoGeneral) {
            const TEstudio estudio = AbreW07(archivo);
            ImprimePdf(pdf, [&](Lienzo &lienzo) { ImprimeInfoGeneral(lienzo, estudio); });
        } else {
            const TEstudio estudio = estudioCompleto(archivo);
            TResultados resultados;
            CalculaEstabilidad(estudio, resultados);
            ImprimePdf(pdf, [&](Lienzo &lienzo) { ImprimeResultados(lienzo, estudio, resultados); });
        }
    });
}
