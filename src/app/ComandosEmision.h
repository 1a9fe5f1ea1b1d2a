// What leaves the program from the frame: the print choice dialog ("Lasser", "Vista
// &preliminar"), the export of the results, and the installation's validation with its
// PDF; each issue kept in the record (registraEmision), a record that fails told after
// the issue, which stands. It is the print choice dialog's host.
#pragma once

#include "ui/print/AnfitrionImpresion.h"

class CalculosEstudio;
class ConexionRegistro;
class DialogoImpresion;
class VentanaPrincipal;
class VentanaValidacion;
struct TEmision;

class ComandosEmision : private AnfitrionImpresion {
public:
    ComandosEmision(VentanaPrincipal &marco, CalculosEstudio &calculos, ConexionRegistro &registro);

    // The print choice dialog, built on first use and kept with the frame.
    DialogoImpresion *dialogoImpresion();

    void PrintLasserClick();
    void FilePreview();
    void mnuexportarClick();
    void HelpValidacion();

private:
    // AnfitrionImpresion
    Dialogos &dialogos() override;
    void ejecuta(const std::function<void()> &accion) override;
    std::optional<TEstudio> estudioParaImprimir() const override;
    std::optional<TEstudioCalculado> calculaEstudio() override;
    TFirmasEstudio firmasDelEstudio() override;
    bool hayCriterio() override;
    void paginaEmitida(const QString &pagina, const QString &destino, SalidaPagina salida, const TEstudio &estudio,
                       const QStringList &veredicto) override;

    // An issue recorded; the record's failure is told (que: "La impresión"...), the
    // issue itself stands.
    void registraEmision(TEmision emision, const TEstudio &estudio, const QString &que);
    // The validation window's report as a PDF, through the save dialog.
    void guardaValidacionPdf(VentanaValidacion &ventana);

    VentanaPrincipal &marco_;
    CalculosEstudio &calculos_;
    ConexionRegistro &registro_;
    DialogoImpresion *dialogoImpresion_ = nullptr;
};
