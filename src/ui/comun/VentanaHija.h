// What every child window of the frame shares: its help context, where it opens in the
// frame, the signal that it has closed, and copying what it shows, which the frame's
// "Edición › Copiar" asks of the active child whatever kind it is. A child is destroyed
// when it closes.
#pragma once

#include <QWidget>

class VentanaHija : public QWidget {
    Q_OBJECT
public:
    // Where the frame puts a new child that does not open maximised: centred in its area,
    // or one caption lower than the children before it.
    enum class Colocacion { EnCascada, Centrada };

    explicit VentanaHija(int contextoAyuda, Colocacion colocacion = Colocacion::EnCascada, QWidget *parent = nullptr);

    Colocacion colocacion() const { return colocacion_; }

    // The size the window was designed at (its client area): its size when the frame
    // took it, or the one its contents asked for since. The frame gives it that size
    // where its area allows, and a smaller window scrolls its contents.
    QSize tamanoDisenado() const { return tamanoDisenado_.isValid() ? tamanoDisenado_ : size(); }
    void fijaTamanoDisenado(const QSize &tamano);

    // What is selected, or everything the window shows when nothing is, to the clipboard.
    virtual void copia() = 0;

signals:
    // The window has closed (the frame's rule for its last child).
    void cerrada();
    // Its contents asked for another size (fijaTamanoDisenado).
    void tamanoDisenadoCambiado();

protected:
    // Accepts and says so; a window with a close question overrides it.
    void closeEvent(QCloseEvent *evento) override;

private:
    Colocacion colocacion_;
    QSize tamanoDisenado_;
};
