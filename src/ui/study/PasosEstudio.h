// The steps of a study's history (the study window's undo stack): cells written
// together, one field's typing, and a layout of the grid.
#pragma once

#include "core/study/TRejilla.h"
#include "ui/study/ModeloRejilla.h"

#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QUndoCommand>
#include <functional>

// Cells written together: one typed value, a pasted block or a cut rectangle.
class CambioCeldas final : public QUndoCommand {
public:
    struct Celda {
        int columna, fila;
        QString antes, despues;
    };
    CambioCeldas(ModeloRejilla &modelo, QList<Celda> celdas) : modelo_(modelo), celdas_(std::move(celdas)) {}
    void redo() override
    {
        for (const Celda &c : celdas_)
            modelo_.escribe(c.columna, c.fila, c.despues);
    }
    void undo() override
    {
        for (const Celda &c : celdas_)
            modelo_.escribe(c.columna, c.fila, c.antes);
    }

private:
    ModeloRejilla &modelo_;
    QList<Celda> celdas_;
};

// One field's typing, merged into a step until the cursor leaves the field.
class CambioCampo final : public QUndoCommand {
public:
    CambioCampo(QLineEdit *campo, QString antes, QString despues, bool unido, QHash<QLineEdit *, QString> &previos)
        : campo_(campo), antes_(std::move(antes)), despues_(std::move(despues)), unido_(unido), previos_(previos)
    {
    }
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand *otro) override
    {
        const auto *c = static_cast<const CambioCampo *>(otro);
        if (c->campo_ != campo_ || !c->unido_)
            return false;
        despues_ = c->despues_;
        return true;
    }
    // The first run is the typing itself: the field already holds the text.
    void redo() override { pon(despues_); }
    void undo() override { pon(antes_); }

private:
    void pon(const QString &texto)
    {
        if (campo_->text() != texto)
            campo_->setText(texto);
        previos_[campo_] = texto;
    }
    QLineEdit *campo_;
    QString antes_, despues_;
    bool unido_;
    QHash<QLineEdit *, QString> &previos_;
};

// The grid laid out anew by "Aceptar &replicaciones": its size and headings.
class CambioDiseno final : public QUndoCommand {
public:
    CambioDiseno(std::function<void(const TRejilla &)> pon, TRejilla antes, TRejilla despues)
        : pon_(std::move(pon)), antes_(std::move(antes)), despues_(std::move(despues))
    {
    }
    void redo() override { pon_(despues_); }
    void undo() override { pon_(antes_); }

private:
    std::function<void(const TRejilla &)> pon_;
    TRejilla antes_, despues_;
};
