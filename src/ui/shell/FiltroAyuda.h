// F1 help for the whole application, installed on qApp. F1 on a highlighted menu
// item opens the topic of the item's help context, or of the nearest menu above it
// that has one; F1 elsewhere opens the topic of the nearest widget, from the focus
// up through its parents, that has one. With no context found the key goes on, so
// the main window's own F1 shortcut ("&Contenido") shows the contents.
#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class Ayuda;

class FiltroAyuda : public QObject {
    Q_OBJECT
public:
    FiltroAyuda(Ayuda *ayuda, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // The context F1 would open now for a key sent to receptor (the focus widget
    // when null), 0 when none.
    static int contextoActual(QObject *receptor = nullptr);

    QPointer<Ayuda> ayuda_;
};
