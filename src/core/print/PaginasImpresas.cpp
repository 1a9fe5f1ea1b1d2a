#include "core/print/PaginasImpresas.h"

#include "core/comun/Textos.h"
#include "core/print/Grafica.h"
#include "core/registro/TextosRegistro.h"
#include "core/rtl/Conversiones.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/rtl/FormatoGeneral.h"

#include <cstdlib>
#include <optional>

namespace {

const QString Fuente = QStringLiteral("ARIAL");

// Fixed lines of every page: the study's fields (results and plot pages) and the
// signature lines. The layouts hold the study limits: the results page's totals, on
// lines 2N + 20 to 2N + 22, end above the study's fields, and the general-information
// page's second block, on lines R + 23 to 2R + 23, ends above the signature lines.
constexpr int RenglonCamposEstudio = 45;
constexpr int RenglonFirmas = 56;
static_assert(2 * Limites::MaxCondiciones + 22 < RenglonCamposEstudio);
static_assert(2 * Limites::MaxReplicaciones + 23 < RenglonFirmas);

// Counts of the general-information page, read before the job starts. The page layout
// holds 10 conditions of 10 replicates; larger counts would print over the signature
// lines, so they are refused like the completeness check refuses them.
int LeeCondiciones(const TEstudio &estudio)
{
    const int n = StrToInt(estudio.econdicion);
    if (n > Limites::MaxCondiciones)
        throw ErrorAplicacion(Mensajes::CondicionesFueraDeRango);
    return n;
}

int LeeReplicaciones(const TEstudio &estudio)
{
    const int r = StrToInt(estudio.ereplica);
    if (r > Limites::MaxReplicaciones)
        throw ErrorAplicacion(Mensajes::ReplicacionesFueraDeRango);
    return r;
}

class Pagina {
public:
    Pagina(Lienzo &lienzo, const TDisposicionPagina &d) : l_(lienzo), d_(d) {}

    void texto(int k, int renglon, const QString &t) { l_.escribe(k * d_.TamLetra, renglon * d_.AltoRenglon, t); }
    void centrado(int renglon, const QString &t)
    {
        l_.escribe((l_.anchoPagina() - l_.anchoTexto(t)) / 2, renglon * d_.AltoRenglon, t);
    }
    void regla(int y)
    {
        l_.mueveA(0, y);
        l_.lineaA(l_.anchoPagina(), y);
    }
    void fuenteTexto() { l_.fijaFuente(Fuente, d_.TamTexto); }

    // The study's fields on lines 45 to 49, whatever N is.
    void datosEstudio(const TEstudio &e)
    {
        const int r = RenglonCamposEstudio;
        texto(45, r, QStringLiteral("Nombre del método: ") + e.emetodo);
        texto(45, r + 1, QStringLiteral("Nombre del Analista: ") + e.eanalista);
        texto(45, r + 2, QStringLiteral("Número de condiciones de almacenaje tiempo (sin el inicial): ") + e.econdicion);
        texto(45, r + 3, QStringLiteral("Número de valoraciones (Replicaciones): ") + e.ereplica);
        texto(45, r + 4, QStringLiteral("Fecha: ") + e.efecha);
    }

    // Signature lines, footer and closing rule, at fixed places on every page. The
    // blank rules end with a blank: the system's own. A signature takes its rule's place;
    // the approval and the verification code go on the free line below.
    void pie(const TFirmasEstudio &firmas = {})
    {
        const auto firma = [&](Significado s, const QString &etiqueta) -> std::optional<QString> {
            if (const TFirma *f = firmas.con(s))
                return etiqueta + QStringLiteral(" %1, %2").arg(f->nombre, f->fecha());
            return std::nullopt;
        };
        texto(45, RenglonFirmas,
              firma(Significado::Realizado, QStringLiteral("Realizó:")).value_or(QStringLiteral("Realizó:_________________________ ")));
        texto(225, RenglonFirmas,
              firma(Significado::Revisado, QStringLiteral("Revisó:")).value_or(QStringLiteral("Revisó:_________________________ ")));
        if (!firmas.vacio()) {
            if (const std::optional<QString> aprobado = firma(Significado::Aprobado, MensajesFirmas::AprobadoPor + u':'))
                texto(45, RenglonFirmas + 1, *aprobado);
            texto(225, RenglonFirmas + 1, MensajesFirmas::Codigo.arg(firmas.codigo));
        }
        const QString &version = Textos::NombreProducto;
        l_.escribe(l_.anchoPagina() - l_.anchoTexto(version), 58 * d_.AltoRenglon, version);
        regla(59 * d_.AltoRenglon);
    }

private:
    Lienzo &l_;
    const TDisposicionPagina &d_;
};

} // namespace

TDisposicionPagina ImprimeEncabezado(Lienzo &lienzo)
{
    TDisposicionPagina d;
    lienzo.iniciaDocumento();
    lienzo.fijaFuente(Fuente, d.TamEncabezado);
    d.AltoRenglon = std::abs(lienzo.altoFuente());
    d.TamLetra = lienzo.tamanoFuente();

    Pagina p(lienzo, d);
    p.centrado(6, QStringLiteral("Control de Calidad"));
    p.centrado(7, QStringLiteral("Estabilidad Analítica para Muestras Dependientes"));
    p.regla(8 * d.AltoRenglon + 20);
    return d;
}

void ImprimeInfoGeneral(Lienzo &lienzo, const TEstudio &e)
{
    const int n = LeeCondiciones(e);
    const int r = LeeReplicaciones(e);

    const TDisposicionPagina d = ImprimeEncabezado(lienzo);
    Pagina p(lienzo, d);
    p.fuenteTexto();
    p.centrado(10, QStringLiteral("Información General"));
    p.texto(45, 12, QStringLiteral("Nombre del método: ") + e.emetodo);
    p.texto(45, 13, QStringLiteral("Nombre del Analista: ") + e.eanalista);
    p.texto(45, 14, QStringLiteral("Fecha: ") + e.efecha);
    p.texto(45, 15, QStringLiteral("Número de condiciones de almacenaje tiempo (sin el inicial):"));
    p.texto(45, 16, e.econdicion);
    p.texto(45, 17, QStringLiteral("Número de valoraciones (Replicaciones):"));
    p.texto(45, 18, e.ereplica);

    // Labels, "Inicial" and conditions 1..5 in the first block; the rest in a
    // second block two lines below it, without the labels.
    for (int c = 0; c <= n + 1; ++c)
        for (int f = 0; f <= r; ++f) {
            const QString celda = e.stgdatos.celda(c, f);
            if (c <= 6)
                p.texto(45 + 46 * c, 20 + f, celda);
            else
                p.texto(53 + 46 * (c - 7), r + 23 + f, celda);
        }

    p.pie();
    lienzo.terminaDocumento();
}

void ImprimeResultados(Lienzo &lienzo, const TEstudioCalculado &calculado, const TFirmasEstudio &firmas)
{
    const TEstudio &e = calculado.estudio;
    const TResultados &res = calculado.resultados;
    const int n = calculado.numeros.condiciones();

    const TDisposicionPagina d = ImprimeEncabezado(lienzo);
    Pagina p(lienzo, d);
    p.fuenteTexto();
    p.centrado(10, QStringLiteral("Lista de Medias Aritméticas e Intervalo de Confianza"));

    p.texto(45, 12, QStringLiteral("Condición de Almacenaje"));
    p.texto(135, 12, QStringLiteral("Media"));
    p.texto(190, 12, QStringLiteral("LIC"));
    p.texto(245, 12, QStringLiteral("LSC"));
    p.texto(295, 12, QStringLiteral("Interpretación"));
    p.texto(135, 13, QStringLiteral("Aritmética"));
    p.texto(46, 14, QStringLiteral("Tiempo Cero"));
    p.texto(135, 14, QStringLiteral("100"));
    for (int i = 1; i <= n; ++i) {
        const int renglon = 14 + i;
        p.texto(45, renglon, e.stgdatos.nombreCondicion(i));
        p.texto(135, renglon, FormatoGeneral(res.Media[i]));
        p.texto(190, renglon, FormatoGeneral(res.LIC[i]));
        p.texto(245, renglon, FormatoGeneral(res.LSC[i]));
        p.texto(295, renglon, EsEstable(res.LIC[i], res.LSC[i]) ? QStringLiteral("La Muestra es Estable")
                                                                : QStringLiteral("La Muestra es Inestable"));
    }

    // The second table starts two lines below the last condition row.
    const int m = n;
    p.texto(45, m + 17, QStringLiteral("Condición de Almacenaje"));
    p.texto(135, m + 17, QStringLiteral("Dif. Absoluta"));
    p.texto(195, m + 17, QStringLiteral("Desv. Est."));
    p.texto(250, m + 17, QStringLiteral("Coef. de Var."));
    for (int i = 1; i <= n; ++i) {
        const int renglon = m + 17 + i;
        p.texto(45, renglon, e.stgdatos.nombreCondicion(i));
        p.texto(135, renglon, FormatoGeneral(res.DifAbs[i]));
        p.texto(195, renglon, FormatoGeneral(res.DesvEst[i]));
        p.texto(250, renglon, FormatoGeneral(res.CoefVar[i]));
    }

    // The labels' uneven blanks are the system's own; nothing lines them up.
    p.texto(45, 2 * m + 20, QStringLiteral("      Promedio Total               =  ") + FormatoGeneral(res.PromedioTotal));
    p.texto(45, 2 * m + 21, QStringLiteral("Coeficiente de Variación Total   =  ") + FormatoGeneral(res.CoefVarTotal));
    p.texto(45, 2 * m + 22, QStringLiteral("Desviación Estándar Total         =  ") + FormatoGeneral(res.DesvEstTotal));

    p.datosEstudio(e);

    p.pie(firmas);
    lienzo.terminaDocumento();
}

void ImprimeGrafica(Lienzo &lienzo, const TEstudioCalculado &calculado)
{
    const TEstudio &e = calculado.estudio;
    const TDatosGrafica datos = DatosGrafica(calculado);

    const TDisposicionPagina d = ImprimeEncabezado(lienzo);
    Pagina p(lienzo, d);
    p.fuenteTexto();
    p.centrado(10, QStringLiteral("Gráfica de Intervalos de Confianza"));
    // Between the title and the study's fields, as wide as the page less position 45
    // on either side.
    const TAreaGrafica area{45 * d.TamLetra, 12 * d.AltoRenglon, lienzo.anchoPagina() - 90 * d.TamLetra,
                            31 * d.AltoRenglon};
    DibujaGrafica(lienzo, datos, area, d.TamTexto);
    p.datosEstudio(e);

    p.pie();
    lienzo.terminaDocumento();
}
