// The current study checked and computed for the frame's commands: the completeness
// check before a save (with the draft question), the one road (CompruebaEstudio,
// CalculaEstudio) with the check's fault shown as the check shows it, and the computing
// commands of "&Cálculos" that open a results, report, plot or detail window, each one
// marked while the study differs from what it was computed from (MarcaDesactualizado) and
// each study judged by the laboratory's criterion for its method when the record keeps
// one. The check's outcome is the frame's ErrorCaptura.
#pragma once

#include "core/calc/EstudioCalculado.h"

#include <optional>

class ConexionRegistro;
class VentanaHija;
class VentanaPrincipal;
struct FalloCaptura;

class CalculosEstudio {
public:
    explicit CalculosEstudio(VentanaPrincipal &marco);

    // The completeness check before a save: true when it passed, or when it failed only
    // for empty data cells and the analyst chose to save a draft.
    bool ValidaCaptura();
    // The current study on the one road; none when the check failed (its message shown,
    // the cursor on the field). The calculation's error is thrown.
    std::optional<TEstudioComprobado> compruebaEstudioActual();
    // Judged by the criterion in force for its method, when the record keeps one.
    std::optional<TEstudioCalculado> calculaEstudioActual();
    // The record the criteria are read from (the frame's one connection), once it exists.
    void usaRegistro(ConexionRegistro &registro) { registro_ = &registro; }
    // The record's criterion for the study's method; none when it keeps none, or when the
    // record cannot be read or failed last (the status line then says so).
    std::optional<TCriterioVigente> criterioEnVigor(const TEstudio &estudio);

    void mnudunetClick();
    void mnuinformeClick();
    void mnugraficaClick();
    void mnudetalleClick();

private:
    // A fault of the completeness check: its message, its page and field, ErrorCaptura 1.
    void muestraFalloCaptura(const FalloCaptura &fallo);
    // A view computed from base into the frame, told of every change of the current
    // study's content and of its closing.
    void agregaVista(VentanaHija *ventana, const TEstudio &base);

    VentanaPrincipal &marco_;
    ConexionRegistro *registro_ = nullptr;
};
