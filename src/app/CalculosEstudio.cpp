#include "app/CalculosEstudio.h"
#include "app/VentanaPrincipal.h"
#include "core/comun/Textos.h"
#include "core/report/LineasInforme.h"
#include "core/study/ValidaCaptura.h"
#include "ui/calc/VentanaDetalle.h"
#include "ui/calc/VentanaResultados.h"
#include "ui/comun/Dialogos.h"
#include "ui/print/VentanaGrafica.h"
#include "ui/report/VentanaInforme.h"
#include "ui/study/VentanaEstudio.h"

CalculosEstudio::CalculosEstudio(VentanaPrincipal &marco) : marco_(marco) {}

bool CalculosEstudio::ValidaCaptura()
{
    marco_.ErrorCaptura = 0;
    if (!marco_.estudioActual())
        return false;
    const auto fallo = PrimerFalloCaptura(marco_.estudioActual()->estudio());
    if (!fallo)
        return true;
    // Values typed so far are worth keeping: a study refused only for empty data cells
    // is saved as a draft when the analyst says so.
    if (FaltanDatos(*fallo)) {
        if (marco_.dialogos().pregunta(&marco_, Mensajes::PreguntaBorrador.arg(fallo->mensaje),
                                       Mensajes::TituloPreguntaBorrador)
            == Dialogos::Respuesta::Si)
            return true;
        marco_.ErrorCaptura = 1;
        marco_.estudioActual()->enfoca(fallo->control);
        return false;
    }
    muestraFalloCaptura(*fallo);
    return false;
}

void CalculosEstudio::muestraFalloCaptura(const FalloCaptura &fallo)
{
    marco_.dialogos().mensaje(&marco_, fallo.mensaje);
    marco_.ErrorCaptura = 1;
    marco_.estudioActual()->enfoca(fallo.control);
}

std::optional<TEstudioComprobado> CalculosEstudio::compruebaEstudioActual()
{
    marco_.ErrorCaptura = 0;
    if (!marco_.estudioActual())
        return std::nullopt;
    try {
        return CompruebaEstudio(marco_.estudioActual()->estudio());
    } catch (const CapturaIncompleta &incompleta) {
        muestraFalloCaptura(incompleta.fallo());
        return std::nullopt;
    }
}

std::optional<TEstudioCalculado> CalculosEstudio::calculaEstudioActual()
{
    std::optional<TEstudioComprobado> comprobado = compruebaEstudioActual();
    if (!comprobado)
        return std::nullopt;
    return CalculaEstudio(std::move(*comprobado));
}

void CalculosEstudio::mnudunetClick()
{
    if (const auto calculado = calculaEstudioActual())
        marco_.agregaHija(new VentanaResultados(*calculado, marco_.firmasDelEstudio()));
}

void CalculosEstudio::mnuinformeClick()
{
    std::optional<TEstudioComprobado> comprobado = compruebaEstudioActual();
    if (!comprobado)
        return;
    auto *informe = new VentanaInforme;
    marco_.agregaHija(informe);
    informe->agrega(LineasDatos(*comprobado));
    // A failing calculation leaves the window with the general information and the data.
    informe->agrega(LineasResultados(CalculaEstudio(std::move(*comprobado))));
    informe->agrega(LineasFirmas(marco_.firmasDelEstudio()));
}

void CalculosEstudio::mnugraficaClick()
{
    if (const auto calculado = calculaEstudioActual())
        marco_.agregaHija(new VentanaGrafica(*calculado));
}

void CalculosEstudio::mnudetalleClick()
{
    if (const auto calculado = calculaEstudioActual())
        marco_.agregaHija(new VentanaDetalle(*calculado));
}
