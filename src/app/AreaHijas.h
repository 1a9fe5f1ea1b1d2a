// Where the frame's child windows go in its multiple-document area: a new child opens
// maximised when the active one is, else at its designed size where it asks
// (VentanaHija::colocacion), within the area; a child whose contents ask for another size
// gets it where the area allows; "&Mosaico" and "&Cascada" arrange the visible children
// at usable sizes. A child the area was too small for when it opened (the frame not yet
// at its final size, or a small frame) takes its designed size back as the area grows, until
// it has it or the analyst resizes it. Which commands that enables is the frame's business,
// not this one's.
#pragma once

#include <QObject>
#include <functional>

class QKeySequence;
class QMdiArea;
class QMdiSubWindow;
class VentanaHija;

class AreaHijas : public QObject {
public:
    explicit AreaHijas(QMdiArea &area);

    // Takes the child into the area, runs antesDeMostrar once it is there, then shows it,
    // placed, and makes it the active one.
    QMdiSubWindow *agrega(VentanaHija *ventana, const std::function<void()> &antesDeMostrar);
    // Each visible window as wide as the area, one above the other, never lower than usable.
    void mosaico();
    // Each visible window at its designed size, one caption lower and further right than
    // the one before.
    void cascada();
    // Gives the letter (an Alt+letter the bar's disabled menu could not take) to the
    // control of the active child that carries it: a labelled field takes the cursor, a
    // button is pressed. Nothing when none carries it.
    void pasaLetra(const QKeySequence &tecla);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // A child that asked for another size gets it where the area allows.
    void ajusta(VentanaHija *ventana);
    // The sub-window at the size its window asks for, within the area; marked as cut when
    // the area could not give it all.
    void redimensiona(QMdiSubWindow *sub, const QSize &tamano);

    QMdiArea &area_;
    bool redimensionando_ = false; // the area's own resize, not the analyst's
};
