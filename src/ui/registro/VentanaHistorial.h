// The history of a study, as the record holds it when the window opens: every entry of
// its lineage, newest first, one row per change (date and time with the workstation's
// offset, user, action, field or cell, old value, new value, reason). A cell is shown by
// its condition and sample as the grid of that state headed them ("CondTiemp2,
// Muestra 1"), whatever words the record keeps for it. The columns sort,
// a filter box keeps the rows that hold its text, a rectangle of cells copies as the
// other grids copy, "Abrir esta versión" opens the state a row names as a new study,
// and the history prints (the page routine of the core) and exports as CSV.
//
// The same window shows the record's whole history ("Historial del registro..."): every
// entry of every study and account with its entry number, workstation, study or account
// and the exception it is; "Solo excepciones" keeps the events a reviewer must see.
#pragma once

#include "core/registro/LineasRegistro.h"
#include "ui/comun/VentanaHija.h"
#include "ui/registro/AnfitrionRegistro.h"

class AnfitrionRegistro;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

class VentanaHistorial : public VentanaHija {
    Q_OBJECT
public:
    // estudio: the study as its window names it (its file, or "Nuevo"); impreso: what its
    // printout is, for the record.
    VentanaHistorial(AnfitrionRegistro &anfitrion, const QString &estudio, const QList<TFilaHistorial> &filas,
                     const TImpresoRegistro &impreso, QWidget *parent = nullptr);
    // The record's history: registro, its address as shown; filas, FilasRegistro's.
    static VentanaHistorial *DelRegistro(AnfitrionRegistro &anfitrion, const QString &registro,
                                         const QList<TFilaHistorial> &filas, QWidget *parent = nullptr);

    // The record's window: only the exceptions, or every row.
    void soloExcepciones(bool solo);

    // The selected rectangle as shown (the current cell when nothing is selected), as
    // tab-separated text, rows ended by CR LF.
    void copia() override;

    // The rows as shown now, filtered and sorted, each as its columns' texts.
    QList<QStringList> filasVisibles() const;

    // "Abrir esta versión": the state the current row names.
    void abreVersionClick();
    // "&Imprimir...": the print dialog, then the history's pages.
    void imprimeClick();
    // "E&xportar...": the save dialog for a CSV file, then the file.
    void exportaClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    enum class Vista { Estudio, Registro };
    VentanaHistorial(AnfitrionRegistro &anfitrion, Vista vista, const QString &estudio, const QList<TFilaHistorial> &filas,
                     const TImpresoRegistro &impreso, QWidget *parent);

    // The rows with each grid cell named by its condition and sample.
    QList<TFilaHistorial> conCeldasNombradas(QList<TFilaHistorial> filas);
    // The history's row behind a row of the view, or null.
    const TFilaHistorial *filaDe(int filaVista) const;
    void actualizaBotones();

    AnfitrionRegistro &anfitrion_;
    Vista vista_;
    QString estudio_; // the study's name, or the record's address
    QList<TFilaHistorial> filas_;
    TImpresoRegistro impreso_;
    QLineEdit *efiltro;
    QTableView *stghistorial;
    QPushButton *botonAbrirVersion;
    QPushButton *botonImprimir;
    QPushButton *botonExportar;
    QCheckBox *xexcepciones = nullptr;
    QStandardItemModel *modelo_;
    QSortFilterProxyModel *filtro_;
};
