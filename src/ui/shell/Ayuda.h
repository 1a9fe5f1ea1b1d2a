// The program's help: pages in Spanish built into the program as resources, one
// topic for each help context of the menu items and windows, shown in one help
// window that is created on first use. Menu actions and windows carry their help
// context in the dynamic property "contextoAyuda" (int); FiltroAyuda reads it for F1.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "core/shell/ContextosAyuda.h"

class QWidget;
class VentanaAyuda;

class Ayuda : public QObject {
    Q_OBJECT
public:
    // Creates no window: the help window appears on the first call that shows it,
    // as a top-level window owned by ventanaPrincipal (closed with it).
    explicit Ayuda(QWidget *ventanaPrincipal = nullptr);
    ~Ayuda() override;

    void muestraContenido();
    // An unknown context shows the contents page.
    void muestraTema(int contexto);
    // The keyword index with its search field empty, as "&Buscar ayuda sobre..." opens it.
    void muestraIndice();

    // The resource page of a context, empty when it has none.
    static QString paginaDeContexto(int contexto);
    static QString paginaContenido();
    // Every help context that has a topic, in increasing order.
    static QList<int> contextos();

    // The help window, or null before the first use.
    VentanaAyuda *ventana() const;

private:
    VentanaAyuda *asegura();

    QPointer<QWidget> principal_;
    QPointer<VentanaAyuda> ventana_;
};
