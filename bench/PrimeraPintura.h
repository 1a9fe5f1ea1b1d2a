// For the whole-process start-up benchmarks: the program ends as soon as its main
// window has been painted once (the rest of that paint, its children, completes first),
// before anything the first paint sets off (the program's splash) and without tearing
// down, the same for the program and its baseline. Install it last, so it hears the first
// paint first.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cstdlib>

class SalePrimeraPintura final : public QObject {
public:
    explicit SalePrimeraPintura(QObject *ventana) : QObject(ventana) { ventana->installEventFilter(this); }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == parent() && evento->type() == QEvent::Paint && !pintada_) {
            pintada_ = true;
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { std::_Exit(0); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    bool pintada_ = false;
};
