/*
 * Shows the criteria in force and the versions of the chosen one in two tables, over a form that
 * records a new version. lista_ is the shared state: muestraCriterios fills it and the upper table
 * from it, and elige looks a method up in it to select the row, load the history and copy the
 * values into the form. A click in the upper table leads to elige too. fijaClick sends the form to
 * the core, then reloads and selects again, so that the tables show what the record now holds, and
 * at the end emits criterioFijado.
 */
#include "ui/registro/DialogoCriterios.h"
#include "core/calc/TextosEquivalencia.h"
#include "core/comun/TextosRegistro.h"
#include "core/registro/Registro.h"
#include "core/shell/ContextosAyuda.h"
#include "ui/comun/CursorEspera.h"
#include "ui/comun/FuenteSistema.h"
#include "ui/comun/OrdenTabulacion.h"
#include "ui/comun/Pistas.h"
#include "ui/registro/AnfitrionRegistro.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The column count comes from the tab-separated heading text, so adding a heading there also adds
// a column, which the rows given to llena must then fill.
QTableWidget *lista(QWidget *padre, const char *nombre)
{
    const QStringList cabecera = MensajesCriterios::Cabecera.split(QLatin1Char('\t'));
    auto *t = new QTableWidget(0, int(cabecera.size()), padre);
    t->setObjectName(QLatin1String(nombre));
    t->setHorizontalHeaderLabels(cabecera);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// setRowCount drops surplus rows but keeps the items of those that remain, and setItem replaces
// only the cells it is given. Each row should therefore bring a text for every column, or an older
// text would stay in the cell.
void llena(QTableWidget *t, const QList<QStringList> &filas)
{
    t->setRowCount(int(filas.size()));
    for (int f = 0; f < filas.size(); ++f)
        for (int c = 0; c < filas[f].size(); ++c)
            t->setItem(f, c, new QTableWidgetItem(filas[f][c]));
    t->resizeColumnsToContents();
}

// A cell without an item counts as empty text, which keeps the later columns in their place: texts
// A, none, C give A, two tabs, C.
QStringList lineas(const QTableWidget *t)
{
    QStringList l;
    for (int f = 0; f < t->rowCount(); ++f) {
        QStringList celdas;
        for (int c = 0; c < t->columnCount(); ++c)
            celdas << (t->item(f, c) ? t->item(f, c)->text() : QString());
        l << celdas.join(QLatin1Char('\t'));
    }
    return l;
}

// A choice box: each choice's words, its value as the item's data.
template <typename T>
QComboBox *eleccion(QWidget *padre, const char *nombre, std::initializer_list<T> valores, QString (*palabra)(T))
{
    auto *c = new QComboBox(padre);
    c->setObjectName(QLatin1String(nombre));
    // The enum travels as an int in the item's data, so reading a choice back does not depend on
    // its position or its words. The first value added becomes the current one.
    for (T v : valores)
        c->addItem(palabra(v), int(v));
    return c;
}

// findData gives -1 for a value that is not in the box; max turns it into 0, the first choice,
// where -1 would leave nothing selected.
void eligeValor(QComboBox *c, int valor)
{
    c->setCurrentIndex(std::max(0, c->findData(valor)));
}
} // namespace

DialogoCriterios::DialogoCriterios(AnfitrionRegistro &anfitrion, const QString &metodo, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      anfitrion_(anfitrion)
{
    setObjectName(QStringLiteral("DialogoCriterios"));
    setWindowTitle(QStringLiteral("Criterios de aceptación"));
    setFont(FuenteSistema());
    setProperty(PropiedadContextoAyuda, ContextoAyuda::Criterios);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *Llista = new QLabel(QStringLiteral("Criterios en vigor, uno por método:"), this);
    stgcriterios = lista(this, "stgcriterios");
    Llista->setBuddy(stgcriterios);
    auto *Lhistorial = new QLabel(QStringLiteral("Versiones del criterio elegido, la más reciente primero:"), this);
    stghistorial = lista(this, "stghistorial");
    Lhistorial->setBuddy(stghistorial);
    // Column 0 has to hold the method name, since its text is what elige searches for. The empty
    // case is a selection that was cleared: the form and the history then stay as they were.
    connect(stgcriterios, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetItem *> elegidos = stgcriterios->selectedItems();
        if (!elegidos.isEmpty())
            elige(stgcriterios->item(elegidos.front()->row(), 0)->text());
    });

    auto *grupo = new QGroupBox(QStringLiteral("Criterio nuevo o versión nueva"), this);
    auto *rejilla = new QGridLayout(grupo);
    const auto etiqueta = [&](const QString &texto, QWidget *compa, int fila, int columna, int ancho = 1) {
        auto *l = new QLabel(texto, grupo);
        l->setBuddy(compa);
        rejilla->addWidget(l, fila, columna);
        rejilla->addWidget(compa, fila, columna + 1, 1, ancho);
    };
    emetodocriterio = new QLineEdit(metodo, grupo);
    emetodocriterio->setObjectName(QStringLiteral("emetodocriterio"));
    etiqueta(QStringLiteral("&Método:"), emetodocriterio, 0, 0, 3);
    smargen = new QDoubleSpinBox(grupo);
    smargen->setObjectName(QStringLiteral("smargen"));
    // The range is set before the value because setValue clamps to the range in force at that
    // moment.
    smargen->setRange(0.01, 99.99);
    smargen->setDecimals(2);
    smargen->setSuffix(QStringLiteral(" %"));
    smargen->setValue(TCriterioEquivalencia{}.margen);
    etiqueta(QStringLiteral("Mar&gen (± del valor inicial):"), smargen, 1, 0);
    sconfianza = new QDoubleSpinBox(grupo);
    sconfianza->setObjectName(QStringLiteral("sconfianza"));
    sconfianza->setRange(50.01, 99.99);
    sconfianza->setDecimals(2);
    sconfianza->setSuffix(QStringLiteral(" %"));
    // The margin is kept as a percentage but the confidence as a fraction, hence the factor here
    // and in elige: 0.9 is shown as 90.00 %. criterioDelFormulario divides by 100 again.
    sconfianza->setValue(100 * TCriterioEquivalencia{}.confianza);
    etiqueta(QStringLiteral("C&onfianza:"), sconfianza, 1, 2);
    cregla = eleccion(grupo, "cregla", {ReglaEquivalencia::Simultanea, ReglaEquivalencia::PorCondicion}, PalabraRegla);
    etiqueta(QStringLiteral("&Regla:"), cregla, 2, 0);
    clados = eleccion(grupo, "clados", {LadosEquivalencia::Bilateral, LadosEquivalencia::SoloPerdida}, PalabraLados);
    etiqueta(QStringLiteral("&Lados:"), clados, 2, 2);
    cmodelo = eleccion(grupo, "cmodelo", {ModeloEquivalencia::MuestrasDependientes, ModeloEquivalencia::MetodoOriginal},
                       PalabraModelo);
    etiqueta(QStringLiteral("Mo&delo:"), cmodelo, 3, 0);
    emotivo = new QLineEdit(grupo);
    emotivo->setObjectName(QStringLiteral("emotivo"));
    etiqueta(QStringLiteral("Mo&tivo:"), emotivo, 4, 0, 3);
    ecomo = new QLineEdit(grupo);
    ecomo->setObjectName(QStringLiteral("ecomo"));
    etiqueta(QStringLiteral("&Usuario (administrador o aprobador):"), ecomo, 5, 0);
    eclave = new QLineEdit(grupo);
    eclave->setObjectName(QStringLiteral("eclave"));
    eclave->setEchoMode(QLineEdit::Password);
    etiqueta(QStringLiteral("Contra&seña:"), eclave, 5, 2);
    auto *fijar = new QPushButton(QStringLiteral("&Anotar criterio"), grupo);
    fijar->setObjectName(QStringLiteral("botonFijar"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a text box
    // would press one. With it off here and on Cerrar, Enter neither records a criterion nor
    // closes the dialog.
    fijar->setAutoDefault(false);
    FijaPista(fijar, QStringLiteral("Anotar criterio|Anota en el registro el criterio escrito como la versión nueva del "
                                    "criterio de su método, con su motivo"));
    connect(fijar, &QPushButton::clicked, this, [this] { fijaClick(); });
    rejilla->addWidget(fijar, 6, 0, 1, 4, Qt::AlignLeft);

    Lmensaje = new QLabel(this);
    Lmensaje->setObjectName(QStringLiteral("Lmensaje"));
    Lmensaje->setWordWrap(true);
    Lmensaje->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *botones = new QDialogButtonBox(this);
    botones->addButton(QStringLiteral("Cerrar"), QDialogButtonBox::RejectRole)->setAutoDefault(false);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(Llista);
    todo->addWidget(stgcriterios, 1);
    todo->addWidget(Lhistorial);
    todo->addWidget(stghistorial, 1);
    todo->addWidget(grupo);
    todo->addWidget(Lmensaje);
    todo->addWidget(botones);
    OrdenaTabulacion(this);
    resize(760, 600);

    // These come last because they write to the tables, the form and Lmensaje, which must exist by
    // now. The list is loaded first, as elige searches lista_. A method without a criterion keeps
    // the form's initial values, with its name already written.
    muestraCriterios();
    if (!metodo.isEmpty())
        elige(metodo);
}

DialogoCriterios::~DialogoCriterios() = default;

void DialogoCriterios::avisa(const QString &texto)
{
    Lmensaje->setText(texto);
}

QString DialogoCriterios::mensaje() const
{
    return Lmensaje->text();
}

QStringList DialogoCriterios::filas() const
{
    return lineas(stgcriterios);
}

QStringList DialogoCriterios::historial() const
{
    return lineas(stghistorial);
}

void DialogoCriterios::muestraCriterios()
{
    lista_.clear();
    try {
        CursorEspera espera;
        anfitrion_.conRegistro(Apertura::SiExiste, [&](Registro &r) { lista_ = Criterios(r.almacen()).lista(); });
    } catch (const ErrorAplicacion &e) {
        avisa(MensajeConPunto(e.mensaje()));
    }
    // Refilling can change the selection, and the handler would then call elige on a half-filled
    // table. The block lasts until the method returns.
    const QSignalBlocker callado(stgcriterios);
    // Rows must follow the order of lista_, one per criterion: elige uses an index of lista_ as
    // the row to select.
    llena(stgcriterios, FilasCriterios(lista_));
    if (lista_.isEmpty())
        avisa(MensajesCriterios::SinCriterios);
}

void DialogoCriterios::muestraHistorial(const QString &metodo)
{
    QList<TCriterioRegistrado> versiones;
    try {
        anfitrion_.conRegistro(Apertura::SiExiste,
                               [&](Registro &r) { versiones = Criterios(r.almacen()).historial(metodo); });
    } catch (const ErrorAplicacion &e) {
        avisa(MensajeConPunto(e.mensaje()));
    }
    // The label above the table promises the most recent version first, so versions that arrive as
    // 1, 2, 3 are shown as 3, 2, 1. After a failed read the list is empty, and filling the table
    // with it removes the history of the method chosen before.
    std::reverse(versiones.begin(), versiones.end());
    llena(stghistorial, FilasCriterios(versiones));
}

// The name and the history are set even when no criterion matches; only the row selection and the
// form's values need a match. The comparison is exact, including case, once the outer spaces are
// trimmed. Values already typed in the form are overwritten on a match.
void DialogoCriterios::elige(const QString &metodo)
{
    const QString m = metodo.trimmed();
    emetodocriterio->setText(m);
    muestraHistorial(m);
    for (int f = 0; f < lista_.size(); ++f) {
        if (lista_[f].vigente.metodo != m)
            continue;
        // selectRow would otherwise emit itemSelectionChanged and come back into elige through the
        // handler. The row is still highlighted, because the table's selection model is a separate
        // object whose signals are not blocked.
        const QSignalBlocker callado(stgcriterios);
        stgcriterios->selectRow(f);
        const TCriterioEquivalencia &c = lista_[f].vigente.criterio;
        smargen->setValue(c.margen);
        sconfianza->setValue(100 * c.confianza);
        eligeValor(cregla, int(c.regla));
        eligeValor(clados, int(c.lados));
        eligeValor(cmodelo, int(c.modelo));
        return;
    }
}

// The inverse of the assignments in elige. A change of unit or a new field has to be made in both,
// or loading a criterion and recording it again would alter it.
TCriterioEquivalencia DialogoCriterios::criterioDelFormulario() const
{
    TCriterioEquivalencia c;
    c.margen = smargen->value();
    c.confianza = sconfianza->value() / 100;
    c.regla = ReglaEquivalencia(cregla->currentData().toInt());
    c.lados = LadosEquivalencia(clados->currentData().toInt());
    c.modelo = ModeloEquivalencia(cmodelo->currentData().toInt());
    return c;
}

// The password is copied and its box cleared before the core is called, so no way out leaves it on
// screen. After a refusal the other boxes keep their text, and the user can correct one and type
// only the password again.
void DialogoCriterios::fijaClick()
{
    const TCredencial credencial{ecomo->text().trimmed(), eclave->text()};
    eclave->clear();
    std::optional<TCriterioRegistrado> fijado;
    try {
        CursorEspera espera;
        anfitrion_.conRegistro(Apertura::Existente, [&](Registro &r) {
            fijado = Criterios(r.almacen()).fija(emetodocriterio->text(), criterioDelFormulario(), emotivo->text(),
                                                 credencial);
        });
    } catch (const ErrorAplicacion &e) {
        avisa(MensajeConPunto(e.mensaje()));
        return;
    }
    // fijado is filled inside the callback; without a value there is no version to show or
    // announce.
    if (!fijado)
        return;
    // The reload has to precede elige, which would otherwise load the old version's values from
    // lista_. The success text is written after both, since they can write to the same message
    // line.
    muestraCriterios();
    elige(fijado->vigente.metodo);
    emotivo->clear();
    avisa(MensajesCriterios::Fijado.arg(fijado->vigente.metodo)
              .arg(fijado->vigente.version)
              .arg(DescripcionCriterio(fijado->vigente.criterio)));
    emit criterioFijado(*fijado);
}

void DialogoCriterios::done(int resultado)
{
    eclave->clear();
    QDialog::done(resultado);
}
