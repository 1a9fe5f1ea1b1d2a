// For the whole-process start-up benchmarks: the program ends as soon as its main
// window has been painted once (the rest of that paint, its children, completes first).
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

class SalePrimeraPintura final : public QObject {
public:
    explicit SalePrimeraPintura(QObject *ventana) : QObject(ventana) { ventana->installEventFilter(this); }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == parent() && evento->type() == QEvent::Paint && !pintada_) {
            pintada_ = true;
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    bool pintada_ = false;
};
