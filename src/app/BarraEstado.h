// The main window's status line ("Panel1"): the long hint of the control under the
// pointer and the frame's notices ("StatusLine"), "F1 <Ayuda>", the record's failure
// ("panelRegistro"), a signed study's signatures ("panelFirmas"), "Borrador" for a draft
// and the modified mark ("estado"). It only shows: what each panel says comes from the
// frame and the parts that own that state.
#pragma once

#include <QString>

class QFrame;
class QLabel;
class QWidget;

class BarraEstado {
public:
    explicit BarraEstado(QWidget *padre);

    QFrame *panel() const { return panel_; }
    // The record's panel, for the record's connection to show and hide.
    QLabel &panelRegistro() const { return *panelRegistro_; }

    // A hint or a notice in the line's first panel.
    void fijaTexto(const QString &texto);
    void muestraModificado(bool modificado);
    void muestraBorrador(bool borrador);
    // No study window: neither mark.
    void limpiaEstudio();
    // The signatures panel, shown only with a text; detalle is its tooltip.
    void muestraFirmas(const QString &texto, const QString &detalle);

    // The modified mark as shown: "Modificado" or empty.
    QString estado() const;
    // The signatures panel as shown, or empty while it is hidden.
    QString firmas() const;

private:
    QFrame *panel_ = nullptr;
    QLabel *StatusLine = nullptr;
    QLabel *Paneld = nullptr;
    QLabel *estadoPanel = nullptr;    // the "estado" panel
    QLabel *panelRegistro_ = nullptr; // "Registro no disponible", shown only then
    QLabel *panelFirmas = nullptr;    // a signed study's signatures, shown only then
    QLabel *borradorPanel = nullptr;  // "Borrador" for a study opened or saved as a draft
};
