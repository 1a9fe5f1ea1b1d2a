/*
 * Checks the study in the frame's current window and opens the views calculated from it. A command
 * runs the capture check, the calculation and the judgement by the criterion in force, then hands
 * the new window to agregaVista, which ties it to the study so that later changes can mark it as
 * out of date. The report runs the same steps itself, because it fills its window between them.
 * The checks share the frame's ErrorCaptura: 0 at the start of each, 1 once a capture is refused.
 */
#include "app/CalculosEstudio.h"
#include "app/ConexionRegistro.h"
#include "app/DocumentoEstudio.h"
#include "app/VentanaPrincipal.h"
#include "core/calc/LineasEquivalencia.h"
#include "core/comun/Textos.h"
#include "core/registro/Criterios.h"
#include "core/registro/Registro.h"
#include "core/report/LineasInforme.h"
#include "core/study/ValidaCaptura.h"
#include "ui/calc/VentanaDetalle.h"
#include "ui/calc/VentanaResultados.h"
#include "ui/comun/Dialogos.h"
#include "ui/comun/MarcaDesactualizado.h"
#include "ui/print/VentanaGrafica.h"
#include "ui/report/VentanaInforme.h"
#include "ui/study/VentanaEstudio.h"

CalculosEstudio::CalculosEstudio(VentanaPrincipal &marco) : marco_(marco) {}

// True means that the study may be kept, not that it is complete: a study with empty data cells
// also passes once the analyst accepts a draft. With no study open it returns false and leaves
// ErrorCaptura at 0, which tells that case from a refused capture.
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
        if (marco_.dialogos().elige(&marco_, Mensajes::PreguntaBorrador.arg(fallo->mensaje),
                                    Mensajes::TituloPreguntaBorrador, Mensajes::BotonGuardarBorrador,
                                    Mensajes::BotonNoGuardarBorrador)
            == Dialogos::Respuesta::Si)
            return true;
        // The question already carried the failure's text, so no second message is shown here.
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

// Stricter than ValidaCaptura: empty data cells are refused too, with no draft offered, since a
// calculation needs them all. Only CapturaIncompleta is caught; another exception goes on to the
// caller.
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
    // The checked study is moved into the calculation, so from here on the study is read from
    // calculado.
    TEstudioCalculado calculado = CalculaEstudio(std::move(*comprobado));
    JuzgaConCriterio(calculado, criterioEnVigor(calculado.estudio));
    return calculado;
}

// Empty when there is no record, when the record is failing or when it holds no criterion for the
// study's method; the judgement is called all the same and receives the empty value.
std::optional<TCriterioVigente> CalculosEstudio::criterioEnVigor(const TEstudio &estudio)
{
    std::optional<TCriterioVigente> vigente;
    // A record that failed is not asked again at every command (an unreachable server takes
    // its timeout each time): the status line says it is unavailable until a save, an
    // opening or the configuration reaches it again.
    if (!registro_ || registro_->fallando())
        return vigente;
    // The result is filled in from inside the callback, so it stays empty if the callback does not
    // run.
    registro_->leeSiExiste([&](Registro &registro) {
        if (const std::optional<TCriterioRegistrado> c = Criterios(registro.almacen()).vigente(MetodoDeCriterio(estudio)))
            vigente = c->vigente;
    });
    return vigente;
}

// The base is the study as it was calculated, which the mark compares with the window's contents
// at each change.
void CalculosEstudio::agregaVista(VentanaHija *ventana, const TEstudio &base)
{
    auto *marca = new MarcaDesactualizado(*ventana, base);
    DocumentoEstudio *documento = marco_.documento();
    if (VentanaEstudio *estudio = documento ? documento->ventana() : nullptr) {
        // With the mark as the context object, Qt drops the connection when the mark is destroyed.
        // The window is asked for again at each change, since the document may have none by then.
        QObject::connect(documento, &DocumentoEstudio::contenidoCambiado, marca, [marca, documento] {
            if (VentanaEstudio *f = documento->ventana())
                marca->revisa(f->contenido());
        });
        // Closed by its own rules, not with the frame: a study opened again is another one.
        QObject::connect(estudio, &VentanaHija::cerrada, marca, &MarcaDesactualizado::cierraEstudio);
    } else {
        // With no study window there is nothing to follow, so the mark starts as if the study had
        // closed.
        marca->cierraEstudio();
    }
    marco_.agregaHija(ventana);
}

void CalculosEstudio::mnudunetClick()
{
    if (const auto calculado = calculaEstudioActual())
        agregaVista(new VentanaResultados(*calculado, marco_.firmasDelEstudio()), calculado->estudio);
}

void CalculosEstudio::mnuinformeClick()
{
    std::optional<TEstudioComprobado> comprobado = compruebaEstudioActual();
    if (!comprobado)
        return;
    // Created only after the check has passed, so a refused capture opens no window.
    auto *informe = new VentanaInforme;
    agregaVista(informe, comprobado->estudio);
    // The data lines must be taken before the study is moved into the calculation below.
    informe->agrega(LineasDatos(*comprobado));
    // A failing calculation leaves the window with the general information and the data.
    TEstudioCalculado calculado = CalculaEstudio(std::move(*comprobado));
    JuzgaConCriterio(calculado, criterioEnVigor(calculado.estudio));
    informe->agrega(LineasResultados(calculado));
    informe->agrega(LineasEquivalencia(calculado));
    informe->avisaSospechosos(calculado);
    // The signatures close the report, so a calculation that throws leaves them out along with the
    // results.
    informe->agrega(LineasFirmas(marco_.firmasDelEstudio()));
}

void CalculosEstudio::mnugraficaClick()
{
    if (const auto calculado = calculaEstudioActual())
        agregaVista(new VentanaGrafica(*calculado), calculado->estudio);
}

void CalculosEstudio::mnudetalleClick()
{
    if (const auto calculado = calculaEstudioActual())
        agregaVista(new VentanaDetalle(*calculado), calculado->estudio);
}
