/*
 * Turns the comparison of two study contents into the mark on a window. revisa and cierraEstudio
 * only choose a state; fija alone applies it, to the title and to the notice line together, so the
 * two stay in step.
 */
#include "ui/comun/MarcaDesactualizado.h"
#include "core/comun/Textos.h"
#include "ui/comun/AvisoSospechosos.h"

#include <QWidget>

MarcaDesactualizado::MarcaDesactualizado(QWidget &ventana, TEstudio base)
    : QObject(&ventana), ventana_(ventana), base_(std::move(base))
{
    setObjectName(QStringLiteral("marcaDesactualizado"));
}

void MarcaDesactualizado::revisa(const TEstudio &actual)
{
    // Cerrado is final: a later call cannot lift the mark, even with equal contents.
    if (estado_ != Estado::Cerrado)
        fija(actual.mismoContenido(base_) ? Estado::AlDia : Estado::Cambiado);
}

void MarcaDesactualizado::cierraEstudio()
{
    fija(Estado::Cerrado);
}

void MarcaDesactualizado::fija(Estado estado)
{
    if (estado == estado_)
        return;
    estado_ = estado;
    // The title as the window gave it, with the word after it only while marked.
    QString titulo = ventana_.windowTitle();
    // Cut first, so that going from Cambiado to Cerrado leaves one suffix, not two.
    if (titulo.endsWith(Desactualizado::SufijoTitulo))
        titulo.chop(Desactualizado::SufijoTitulo.size());
    ventana_.setWindowTitle(marcada() ? titulo + Desactualizado::SufijoTitulo : titulo);
    FijaAvisoDesactualizado(ventana_, estado_ == Estado::Cambiado  ? Desactualizado::Linea
                                      : estado_ == Estado::Cerrado ? Desactualizado::EstudioCerrado
                                                                   : QString());
}
