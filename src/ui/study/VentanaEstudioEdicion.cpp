// The study window's editing commands: undo and redo through its history, cut, copy,
// paste and clear on the field with the cursor or on the grid.
#include "ui/study/VentanaEstudio.h"
#include "core/comun/Textos.h"
#include "core/rtl/Cp1252.h"
#include "core/study/Portapapeles.h"
#include "ui/comun/Dialogos.h"
#include "ui/comun/Pistas.h"
#include "ui/study/CampoTexto.h"
#include "ui/study/AnfitrionEstudio.h"
#include "ui/study/ModeloRejilla.h"
#include "ui/study/PasosEstudio.h"
#include "ui/study/RejillaDatos.h"
#include "ui/study/TeclasEdicion.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUndoStack>
#include <algorithm>

void VentanaEstudio::deshace()
{
    // An open cell's typing becomes a step first, so it is the one undone.
    stgdatos->confirmaEdicion();
    campoUnido_ = nullptr;
    pila_->undo();
}

void VentanaEstudio::rehace()
{
    stgdatos->confirmaEdicion();
    campoUnido_ = nullptr;
    pila_->redo();
}

void VentanaEstudio::corta()
{
    if (QLineEdit *campo = campoConCursor())
        campo->cut();
    else
        cortaRejilla();
}

void VentanaEstudio::copia()
{
    if (QLineEdit *campo = campoConCursor())
        campo->copy();
    else
        copiaRejilla();
}

void VentanaEstudio::pega()
{
    if (auto *campo = qobject_cast<CampoTexto *>(campoConCursor()))
        campo->pegaAvisando();
    else
        pegaEnRejilla();
}

void VentanaEstudio::borra()
{
    if (QLineEdit *campo = campoConCursor())
        campo->del();
    else
        borraRejilla();
}

void VentanaEstudio::deshaceEnRejilla()
{
    deshace();
}

void VentanaEstudio::rehaceEnRejilla()
{
    rehace();
}

bool VentanaEstudio::atajoEnRejilla(QKeyEvent *tecla)
{
    QLineEdit *editor = stgdatos->editorAbierto();
    if (tecla->matches(QKeySequence::Undo)) {
        deshace();
        return true;
    }
    if (EsRehacer(tecla)) {
        rehace();
        return true;
    }
    // Text selected in the open cell is the cell editor's to copy or cut; a block of
    // cells has no open cell.
    const bool textoElegido = editor && editor->hasSelectedText() && !stgdatos->hayBloque();
    if (tecla->matches(QKeySequence::Delete)) {
        // Supr in the open cell deletes a character; with no open cell it empties the cells.
        if (editor && !stgdatos->hayBloque())
            return false;
        borraRejilla();
        return true;
    }
    if (tecla->matches(QKeySequence::Copy)) {
        if (textoElegido)
            return false;
        copiaRejilla();
        return true;
    }
    if (tecla->matches(QKeySequence::Cut)) {
        if (textoElegido)
            return false;
        cortaRejilla();
        return true;
    }
    if (tecla->matches(QKeySequence::Paste)) {
        // One value without separators goes into the open cell as any editor takes it.
        if (editor && EsValorSimple(QGuiApplication::clipboard()->text()))
            return false;
        pegaEnRejilla();
        return true;
    }
    return false;
}

QList<QStringList> VentanaEstudio::bloqueElegido() const
{
    stgdatos->confirmaEdicion();
    const QRect r = stgdatos->seleccion();
    QList<QStringList> filas;
    for (int f = r.top(); f <= r.bottom(); ++f) {
        QStringList fila;
        for (int c = r.left(); c <= r.right(); ++c)
            fila << estudio_.stgdatos.celda(c, f);
        filas << fila;
    }
    return filas;
}

void VentanaEstudio::copiaRejilla()
{
    QGuiApplication::clipboard()->setText(TextoDeBloque(bloqueElegido()));
}

void VentanaEstudio::cortaRejilla()
{
    copiaRejilla();
    vaciaSeleccion();
}

void VentanaEstudio::borraRejilla()
{
    vaciaSeleccion();
}

bool VentanaEstudio::vaciaSeleccion()
{
    stgdatos->confirmaEdicion();
    const QRect r = stgdatos->seleccion();
    QList<CambioCeldas::Celda> celdas;
    // Values only: a name is changed by typing, where its own check runs, and the
    // headings the system writes are never emptied.
    for (int f = std::max(r.top(), 1); f <= r.bottom(); ++f)
        for (int c = std::max(r.left(), 1); c <= r.right(); ++c)
            if (!estudio_.stgdatos.celda(c, f).isEmpty())
                celdas.append({c, f, estudio_.stgdatos.celda(c, f), QString()});
    if (celdas.isEmpty())
        return false;
    cierraEditor();
    pila_->push(new CambioCeldas(*modelo_, celdas));
    reabreEditor();
    return true;
}

void VentanaEstudio::pegaEnRejilla()
{
    pegaBloque(QGuiApplication::clipboard()->text());
}

void VentanaEstudio::pegaBloque(const QString &texto)
{
    if (texto.isEmpty())
        return;
    stgdatos->confirmaEdicion();
    // From the selection's top-left cell (the current cell when one cell is selected).
    const QRect eleccion = stgdatos->seleccion();
    const QModelIndex actual = stgdatos->currentIndex();
    const int columna = eleccion.isValid() ? eleccion.left() : actual.column();
    const int fila = eleccion.isValid() ? eleccion.top() : actual.row();
    const auto colocado = ColocaBloque(estudio_.stgdatos, columna, fila, BloqueDeTexto(texto));
    if (const auto *mensaje = std::get_if<QString>(&colocado)) {
        anfitrion_.dialogos().mensaje(this, *mensaje);
        return;
    }
    const TPegado &p = std::get<TPegado>(colocado);
    QList<CambioCeldas::Celda> celdas;
    bool ultima = false;
    for (int f = 0; f < p.bloque.size(); ++f)
        for (int c = 0; c < p.bloque[f].size(); ++c) {
            const int columna = p.columna + c, fila = p.fila + f;
            const QString &valor = p.bloque[f][c];
            // What the study file cannot hold is refused as typing refuses it, and named.
            if (!CabeEnCp1252(valor) || valor.contains(QChar(26))) {
                if (const auto fuera = PrimerCaracterFuera(valor))
                    AvisaEnLineaEstado(this, Avisos::CaracterNoAdmitido(fuera->caracter, fuera->codigo));
                anfitrion_.dialogos().mensaje(this, Mensajes::BloqueNoAdmitido);
                return;
            }
            celdas.append({columna, fila, estudio_.stgdatos.celda(columna, fila), valor});
            ultima = ultima || estudio_.stgdatos.esUltimaCelda(columna, fila);
        }
    cierraEditor();
    pila_->push(new CambioCeldas(*modelo_, celdas));
    reabreEditor();
    // The grid's rules run as for typing: a value in the bottom-right cell enables the
    // computing commands and lets Tab leave the grid.
    if (ultima) {
        stgdatos->fijaConTab(false);
        emit teclaUltimaCelda();
    }
}

void VentanaEstudio::cierraEditor()
{
    // The open cell shows what the step writes, not what it held. A block has none, and
    // keeps its selection.
    if (!stgdatos->editorAbierto())
        return;
    Silencio silencio(silencio_);
    const QModelIndex actual = stgdatos->currentIndex();
    stgdatos->fijaCeldaActual(actual.column(), actual.row());
}

void VentanaEstudio::reabreEditor()
{
    stgdatos->abreEditor();
}
