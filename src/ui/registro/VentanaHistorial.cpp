/*
 * Turns a list of history rows into a table that can be filtered, sorted, copied, printed and
 * exported, for one study or for the whole record. The rows are stored once in filas_, with their
 * grid cells renamed, and copied into an item model that the view reads through a sorting and
 * filtering proxy. Items carry their row's position in filas_ under RolFila, and opening a
 * version, printing and exporting go back through it from the view to the full row. A change of
 * filter or of current row ends in actualizaBotones. After construction the record is read again
 * only for a version to open and for the anchor printed with the pages.
 */
#include "ui/registro/VentanaHistorial.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/comun/TextosRegistro.h"
#include "core/print/PaginaHistorial.h"
#include "core/registro/Registro.h"
#include "core/report/HistorialCsv.h"
#include "core/rtl/Conversiones.h"
#include "core/shell/ContextosAyuda.h"
#include "core/study/Portapapeles.h"
#include "ui/comun/Dialogos.h"
#include "ui/comun/OrdenTabulacion.h"
#include "ui/comun/FuenteSistema.h"
#include "ui/comun/Pistas.h"
#include "ui/registro/AnfitrionRegistro.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Where each row came from, and what the date column sorts by: the entry's number, then
// the change's place in it, so the order is the record's whatever the offsets.
constexpr int RolFila = Qt::UserRole + 1;
constexpr int RolOrden = Qt::UserRole + 2;

// The grid cell a change's place names as the history shows it (PalabrasRegistro::Celda), or
// none for a field or an issue.
std::optional<std::pair<int, int>> CeldaDelLugar(const QString &lugar)
{
    // The pattern is the shown template itself, escaped, with a group of digits in place of each
    // marker. It is built at the first call and kept. %1 must come before %2 in the template,
    // because the middle piece is cut from between them.
    static const QRegularExpression patron = [] {
        const QString t = PalabrasRegistro::Celda;
        // Each marker takes two characters, hence the 2 in the cuts below. For a template
        // "x%1-%2", a is 1 and b is 4: left(1) gives "x", mid(3, 1) gives "-", and "x12-3" is then
        // read as the pair 12, 3.
        const qsizetype a = t.indexOf(QLatin1String("%1")), b = t.indexOf(QLatin1String("%2"));
        const QString numero = QStringLiteral("(\\d+)");
        return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(t.left(a)) + numero
                                  + QRegularExpression::escape(t.mid(a + 2, b - a - 2)) + numero
                                  + QRegularExpression::escape(t.mid(b + 2)) + QLatin1Char('$'));
    }();
    const QRegularExpressionMatch m = patron.match(lugar);
    // The pattern is anchored at both ends, so a place that merely contains such words is not
    // taken for a cell.
    if (!m.hasMatch())
        return std::nullopt;
    return std::pair{m.captured(1).toInt(), m.captured(2).toInt()};
}

// Whether the row is one a reviewer must see.
constexpr int RolExcepcion = Qt::UserRole + 3;

// The text filter, and in the record's window the exceptions alone when asked.
class FiltroHistorial final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void soloExcepciones(bool solo)
    {
        // The flag alone changes nothing on screen: invalidateFilter makes the proxy ask
        // filterAcceptsRow again for its rows.
        solo_ = solo;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int fila, const QModelIndex &padre) const override
    {
        // Both tests must pass, so with solo_ on a row that holds the text but is no exception
        // stays hidden. Looking at column 0 is enough, as the constructor puts the flag on every
        // cell of a row.
        if (solo_ && !sourceModel()->index(fila, 0, padre).data(RolExcepcion).toBool())
            return false;
        return QSortFilterProxyModel::filterAcceptsRow(fila, padre);
    }

private:
    bool solo_ = false;
};
} // namespace

// Works on its own copy of the rows and returns it. The grids are kept by contenido for the length
// of the call, so forty changes that name the same state cost one reading and one parse, not
// forty.
QList<TFilaHistorial> VentanaHistorial::conCeldasNombradas(QList<TFilaHistorial> filas)
{
    // A cell is shown by the headings of the state its entry names, as the analyst typed
    // them; what the record keeps stays as it is. A state the record cannot give back
    // keeps the record's words.
    QHash<QString, std::optional<TRejilla>> rejillas;
    for (TFilaHistorial &f : filas) {
        // A row is renamed only if its place reads as a cell and it names a state to take the
        // headings from; the others pass through untouched.
        const auto celda = CeldaDelLugar(f.lugar);
        if (!celda || f.contenido.isEmpty())
            continue;
        if (!rejillas.contains(f.contenido)) {
            std::optional<TRejilla> rejilla;
            try {
                std::optional<QByteArray> contenido;
                const QString huella = f.contenido;
                anfitrion_.conRegistro(Apertura::SiExiste, [&](Registro &r) { contenido = r.contenido(huella); });
                if (contenido)
                    rejilla = LeeW07(*contenido).stgdatos;
            } catch (const ErrorAplicacion &) {
            }
            // Stored even when empty, so a state that could not be read or parsed is not tried
            // again for each of its other rows.
            rejillas.insert(f.contenido, rejilla);
        }
        if (const auto &rejilla = rejillas.value(f.contenido))
            f.lugar = rejilla->nombreDeCelda(celda->first, celda->second);
    }
    return filas;
}

VentanaHistorial::VentanaHistorial(AnfitrionRegistro &anfitrion, const QString &estudio,
                                   const QList<TFilaHistorial> &filas, const TImpresoRegistro &impreso, QWidget *parent)
    : VentanaHistorial(anfitrion, Vista::Estudio, estudio, filas, impreso, parent)
{
}

// The record's window takes its address in the place of the study's name. Its printout belongs to
// no study file, so impreso is made here with the record's own key instead of coming from the
// caller.
VentanaHistorial *VentanaHistorial::DelRegistro(AnfitrionRegistro &anfitrion, const QString &registro,
                                                const QList<TFilaHistorial> &filas, QWidget *parent)
{
    return new VentanaHistorial(anfitrion, Vista::Registro, registro, filas,
                                {ClaveEmitido(Emitido::HistorialRegistro), std::nullopt, QString()}, parent);
}

// conCeldasNombradas runs while the members are still being initialised and uses anfitrion_, so
// anfitrion_ must stay declared before filas_ in the class.
VentanaHistorial::VentanaHistorial(AnfitrionRegistro &anfitrion, Vista vista, const QString &estudio,
                                   const QList<TFilaHistorial> &filas, const TImpresoRegistro &impreso, QWidget *parent)
    : VentanaHija(vista == Vista::Registro ? ContextoAyuda::HistorialRegistro : ContextoAyuda::Historial,
                  Colocacion::EnCascada, parent),
      anfitrion_(anfitrion), vista_(vista), estudio_(estudio), filas_(conCeldasNombradas(filas)), impreso_(impreso)
{
    const bool registro = vista == Vista::Registro;
    setObjectName(registro ? QStringLiteral("VentanaHistorialRegistro") : QStringLiteral("VentanaHistorial"));
    setWindowTitle((registro ? QStringLiteral("Historial del registro: ") : QStringLiteral("Historial del estudio: "))
                   + estudio);
    setFont(FuenteSistema());
    resize(registro ? 1100 : 900, 420);

    efiltro = new QLineEdit(this);
    efiltro->setObjectName(QStringLiteral("efiltro"));
    efiltro->setClearButtonEnabled(true);
    FijaPista(efiltro, QStringLiteral("Filtrar|Deja sólo las filas que contienen el texto escrito"));
    auto *Lfiltro = new QLabel(QStringLiteral("&Filtrar:"), this);
    Lfiltro->setObjectName(QStringLiteral("Lfiltro"));
    Lfiltro->setBuddy(efiltro);

    const QStringList columnas = registro ? ColumnasRegistro() : ColumnasHistorial();
    modelo_ = new QStandardItemModel(int(filas_.size()), int(columnas.size()), this);
    modelo_->setHorizontalHeaderLabels(columnas);
    for (int f = 0; f < filas_.size(); ++f) {
        const QStringList campos = registro ? CamposRegistro(filas_[f]) : CamposHistorial(filas_[f]);
        for (int c = 0; c < campos.size(); ++c) {
            auto *celda = new QStandardItem(campos[c]);
            celda->setEditable(false);
            celda->setToolTip(campos[c]);
            // The position in filas_ travels with the item because the view's row numbers change
            // with every sort and filter.
            celda->setData(f, RolFila);
            celda->setData(!filas_[f].excepcion.isEmpty(), RolExcepcion);
            // Newest first as they come; the date sorts by the record's own order.
            celda->setData(c == 0 ? QVariant(qlonglong(filas_.size() - f)) : QVariant(campos[c]), RolOrden);
            modelo_->setItem(f, c, celda);
        }
    }
    filtro_ = new FiltroHistorial(this);
    filtro_->setSourceModel(modelo_);
    // -1 makes the text filter look in all the columns: a row stays if any one of its cells holds
    // the text.
    filtro_->setFilterKeyColumn(-1);
    filtro_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // Sorting reads RolOrden, not the text shown. With three rows column 0 holds the numbers 3, 2,
    // 1 there, so the descending order set below gives the rows back as they came, while the other
    // columns hold their own text and compare by the locale.
    filtro_->setSortRole(RolOrden);
    filtro_->setSortLocaleAware(true);

    stghistorial = new QTableView(this);
    stghistorial->setObjectName(QStringLiteral("stghistorial"));
    stghistorial->setModel(filtro_);
    stghistorial->setSortingEnabled(true);
    stghistorial->sortByColumn(0, Qt::DescendingOrder);
    stghistorial->setSelectionMode(QAbstractItemView::ExtendedSelection);
    stghistorial->setWordWrap(false);
    stghistorial->verticalHeader()->hide();
    stghistorial->verticalHeader()->setDefaultSectionSize(24);
    stghistorial->horizontalHeader()->setStretchLastSection(true);
    // Each column as wide as what it holds, within reason: a wider table scrolls rather
    // than cutting its texts (a text longer still shows whole in its tooltip).
    stghistorial->resizeColumnsToContents();
    // The lower limit is 170 for the date, which is column 1 in the record's window and column 0
    // in the study's, 60 for the record's column 0 and 110 for the rest; the upper one is 360. A
    // text column measured at 40 becomes 110, and one at 500 becomes 360.
    for (int c = 0; c < columnas.size(); ++c)
        stghistorial->setColumnWidth(c, std::clamp(stghistorial->columnWidth(c),
                                                   c == (registro ? 1 : 0) ? 170 : registro && c == 0 ? 60 : 110, 360));
    auto *copiar = new QAction(QStringLiteral("&Copiar"), stghistorial);
    copiar->setObjectName(QStringLiteral("pmnucopiar"));
    FijaPista(copiar, Pistas::Copiar);
    copiar->setProperty(PropiedadContextoAyuda, ContextoAyuda::Copiar);
    connect(copiar, &QAction::triggered, this, &VentanaHistorial::copia);
    stghistorial->addAction(copiar);
    stghistorial->setContextMenuPolicy(Qt::ActionsContextMenu);
    stghistorial->installEventFilter(this);

    botonAbrirVersion = new QPushButton(QStringLiteral("Abrir esta &versión"), this);
    botonAbrirVersion->setObjectName(QStringLiteral("botonAbrirVersion"));
    FijaPista(botonAbrirVersion, QStringLiteral("Abrir esta versión|Abre como estudio nuevo, sin guardar, el estado que"
                                                " nombra la fila elegida"));
    botonImprimir = new QPushButton(QStringLiteral("&Imprimir..."), this);
    botonImprimir->setObjectName(QStringLiteral("botonImprimir"));
    FijaPista(botonImprimir, QStringLiteral("Imprimir|Imprime el historial tal como se muestra"));
    botonExportar = new QPushButton(QStringLiteral("E&xportar..."), this);
    botonExportar->setObjectName(QStringLiteral("botonExportar"));
    FijaPista(botonExportar, QStringLiteral("Exportar|Guarda el historial para hoja de cálculo (CSV)"));
    // The three handlers run inside anfitrion_.ejecuta, so an error they let out, such as the one
    // exportaClick throws again, reaches that call first and not Qt's signal delivery.
    connect(botonAbrirVersion, &QPushButton::clicked, this, [this] { anfitrion_.ejecuta([this] { abreVersionClick(); }); });
    connect(botonImprimir, &QPushButton::clicked, this, [this] { anfitrion_.ejecuta([this] { imprimeClick(); }); });
    connect(botonExportar, &QPushButton::clicked, this, [this] { anfitrion_.ejecuta([this] { exportaClick(); }); });
    // The buttons are refreshed after the filter is applied, since the new text may have removed
    // the row that was current.
    connect(efiltro, &QLineEdit::textChanged, this, [this](const QString &texto) {
        filtro_->setFilterFixedString(texto);
        actualizaBotones();
    });
    // The view gets this selection model from setModel, so the connection must come after it.
    // Another setModel would bring a new selection model, and the buttons would stop following the
    // current row.
    connect(stghistorial->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &VentanaHistorial::actualizaBotones);

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(Lfiltro);
    arriba->addWidget(efiltro, 1);
    if (registro) {
        // Created only in the record's window. In the study's it stays null, which is why the
        // methods that use it test it first.
        xexcepciones = new QCheckBox(QStringLiteral("Solo e&xcepciones"), this);
        xexcepciones->setObjectName(QStringLiteral("xexcepciones"));
        FijaPista(xexcepciones, QStringLiteral("Excepciones|Deja sólo lo que un revisor debe ver: contraseñas incorrectas,"
                                               " bloqueos, restablecimientos, firmas anuladas, incorporaciones, cambios"
                                               " fuera del programa y motivos vacíos"));
        connect(xexcepciones, &QCheckBox::toggled, this, &VentanaHistorial::soloExcepciones);
        arriba->addWidget(xexcepciones);
        // The check box has taken Alt+X, so here the export button moves its mnemonic from the x
        // to the o.
        botonExportar->setText(QStringLiteral("Exp&ortar..."));
    }
    auto *abajo = new QHBoxLayout;
    abajo->addWidget(botonAbrirVersion);
    abajo->addStretch(1);
    abajo->addWidget(botonImprimir);
    abajo->addWidget(botonExportar);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(arriba);
    columna->addWidget(stghistorial, 1);
    columna->addLayout(abajo);
    OrdenaTabulacion(this);
    if (filtro_->rowCount() > 0)
        stghistorial->setCurrentIndex(filtro_->index(0, 0));
    // Needed for an empty table: no current row is set then, no currentChanged arrives, and
    // botonAbrirVersion would stay enabled as created.
    actualizaBotones();
}

void VentanaHistorial::soloExcepciones(bool solo)
{
    // Brings the box into step when the call comes from code. setChecked emits toggled, which
    // enters this method again with the same value; the box already agrees by then, so it goes no
    // deeper.
    if (xexcepciones && xexcepciones->isChecked() != solo)
        xexcepciones->setChecked(solo);
    // The cast holds because the constructor, the one place that sets filtro_, creates a
    // FiltroHistorial.
    static_cast<FiltroHistorial *>(filtro_)->soloExcepciones(solo);
    actualizaBotones();
}

const TFilaHistorial *VentanaHistorial::filaDe(int filaVista) const
{
    // With no current cell the callers pass row -1, for which the proxy gives an invalid index,
    // and the answer is null.
    const QModelIndex i = filtro_->index(filaVista, 0);
    if (!i.isValid())
        return nullptr;
    // Points into filas_, which is filled at construction and not changed afterwards, so the
    // pointer lasts as long as the window.
    return &filas_[i.data(RolFila).toInt()];
}

void VentanaHistorial::actualizaBotones()
{
    // The prefix that marks an account is the text of DeCuenta before its first percent sign: a
    // template "x %1" would give "x ". Taking it from the template keeps this test in step with
    // the wording.
    const TFilaHistorial *f = filaDe(stghistorial->currentIndex().row());
    // An account's entries name its own content, which is no study.
    const bool deCuenta = f && f->estudio.startsWith(MensajesRegistro::DeCuenta.section(QLatin1Char('%'), 0, 0));
    botonAbrirVersion->setEnabled(f && !f->contenido.isEmpty() && !deCuenta);
}

QList<QStringList> VentanaHistorial::filasVisibles() const
{
    QList<QStringList> filas;
    for (int f = 0; f < filtro_->rowCount(); ++f) {
        QStringList fila;
        for (int c = 0; c < filtro_->columnCount(); ++c)
            fila << filtro_->index(f, c).data().toString();
        filas << fila;
    }
    return filas;
}

void VentanaHistorial::copia()
{
    QRect r;
    // r grows to the smallest rectangle that holds all the selected cells, so gaps are copied too:
    // row 1, column 0 with row 3, column 2 gives a block of three by three. Rows and columns are
    // the view's, as sorted and filtered.
    for (const QModelIndex &i : stghistorial->selectionModel()->selectedIndexes())
        r |= QRect(i.column(), i.row(), 1, 1);
    if (r.isNull() && stghistorial->currentIndex().isValid())
        r = QRect(stghistorial->currentIndex().column(), stghistorial->currentIndex().row(), 1, 1);
    QList<QStringList> bloque;
    // With neither a selection nor a current cell, r is still the default QRect, whose bottom is
    // -1, so the loop does not run and the block is empty.
    for (int f = r.top(); f <= r.bottom(); ++f) {
        QStringList fila;
        for (int c = r.left(); c <= r.right(); ++c)
            fila << filtro_->index(f, c).data().toString();
        bloque << fila;
    }
    QGuiApplication::clipboard()->setText(TextoDeBloque(bloque));
}

bool VentanaHistorial::eventFilter(QObject *objeto, QEvent *evento)
{
    // Ctrl+C in the grid, when no shortcut took it first.
    if (objeto == stghistorial && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(evento)->matches(QKeySequence::Copy)) {
        copia();
        // The event ends here; passed on, the table's own copy would replace the block with the
        // current cell alone.
        return true;
    }
    return VentanaHija::eventFilter(objeto, evento);
}

void VentanaHistorial::abreVersionClick()
{
    const TFilaHistorial *f = filaDe(stghistorial->currentIndex().row());
    if (!f || f->contenido.isEmpty())
        return;
    std::optional<QByteArray> contenido;
    // The contents are brought out of the callback in a local, and the version is opened only once
    // conRegistro has returned.
    const QString huella = f->contenido;
    anfitrion_.conRegistro(Apertura::Existente, [&](Registro &r) { contenido = r.contenido(huella); });
    // If the record gives no contents for this key, nothing is opened.
    if (contenido)
        anfitrion_.abreVersion(*contenido);
}

namespace {
// The rows shown, in the order shown, as the history's rows.
QList<TFilaHistorial> enOrden(const QSortFilterProxyModel *filtro, const QList<TFilaHistorial> &filas)
{
    // Walks the proxy, not filas: if A, B, C are shown as C, A after sorting and filtering, the
    // list is C, A.
    QList<TFilaHistorial> lista;
    for (int f = 0; f < filtro->rowCount(); ++f)
        lista << filas[filtro->index(f, 0).data(RolFila).toInt()];
    return lista;
}
} // namespace

void VentanaHistorial::imprimeClick()
{
    const QList<TFilaHistorial> filas = enOrden(filtro_, filas_);
    const bool excepciones = xexcepciones && xexcepciones->isChecked();
    // The record as it is when the pages are made; one that fails now leaves them without it
    // (the status line says so).
    TAnclaRegistro registro;
    try {
        anfitrion_.conRegistro(Apertura::SiExiste, [&](Registro &r) { registro = AnclaDe(r.almacen()); });
    } catch (const ErrorAplicacion &) {
    }
    // One routine serves both the trial and the real pages, so both draw the same rows and the
    // same anchor. It holds references to locals of this method and is valid only until the method
    // returns.
    const auto imprime = [&](Lienzo &lienzo) {
        if (vista_ == Vista::Registro)
            ImprimeHistorialRegistro(lienzo, estudio_, excepciones, filas, registro);
        else
            ImprimeHistorial(lienzo, estudio_, filas, registro);
    };
    // Drawn once on a canvas that keeps nothing: an error comes before any dialog.
    LienzoVacio vacio;
    imprime(vacio);
    // Changed on a copy, so that a later printout with the box unticked goes out under the
    // window's own key again.
    TImpresoRegistro impreso = impreso_;
    if (excepciones)
        impreso.emitido = ClaveEmitido(Emitido::ExcepcionesRegistro);
    anfitrion_.imprimePaginas(impreso, imprime);
}

void VentanaHistorial::exportaClick()
{
    // "<study>-historial.csv" beside the study; "Nuevo-historial.csv" for one never saved.
    const QFileInfo archivo(estudio_);
    const QString nombre = archivo.completeBaseName() + QStringLiteral("-historial.csv");
    const QString propuesto = vista_ == Vista::Registro ? QStringLiteral("historial-del-registro.csv")
                              : archivo.isAbsolute()    ? archivo.dir().filePath(nombre)
                                                        : nombre;
    const auto elegido = anfitrion_.dialogos().archivoGuardar(
        this, QStringLiteral("Exportar historial"),
        {{QStringLiteral("Historial para hoja de cálculo (*.csv)"), QStringLiteral("csv")}}, propuesto, QString());
    if (!elegido)
        return;
    // The CSV takes the rows that pass the filter, in the order shown, not the whole history.
    const QList<TFilaHistorial> filas = enOrden(filtro_, filas_);
    const QByteArray bytes = vista_ == Vista::Registro ? HistorialRegistroCsv(filas, SeparadorDecimal())
                                                       : HistorialCsv(filas, SeparadorDecimal());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString aviso;
    try {
        aviso = GuardaBytes(bytes, elegido->ruta, ObjetoGuardado::Archivo);
    } catch (...) {
        // Override cursors stack, so each one set needs its own restore. Without this one a failed
        // save would leave the wait cursor over the whole program; the error then goes on to the
        // caller.
        QApplication::restoreOverrideCursor();
        throw;
    }
    // Restored before the notice, so that its dialog does not open under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!aviso.isEmpty())
        anfitrion_.dialogos().mensaje(this, aviso); // written, but the disk did not confirm it
}
