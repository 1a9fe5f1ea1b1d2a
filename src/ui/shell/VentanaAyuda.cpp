/*
 * Shows the help pages in a browser beside a searchable index. Page text passes through
 * CompletaPagina() both when the browser loads it and when the index is built, so a search sees
 * the same text as the reader. The index is built once, on first need, into a list of keyword and
 * title entries and a list of whole page texts; filtra() then refills the visible list from both
 * whenever the search word changes. Requests to show a page or the index end in presenta(), which
 * brings the window to the front.
 */
#include "ui/shell/VentanaAyuda.h"
#include "core/report/Exportacion.h"
#include "core/shell/ContextosAyuda.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString PaginaContenido = QStringLiteral("qrc:/ayuda/contenido.html");

const QString EstiloPaginas = QStringLiteral(
    "body { font-family: 'Liberation Sans'; font-size: 14px; color: #1a1a1a; }"
    "h1 { font-size: 22px; color: #000080; margin-bottom: 6px; }"
    "h2 { font-size: 17px; color: #000080; margin-top: 14px; margin-bottom: 4px; }"
    "p { margin-top: 4px; margin-bottom: 6px; }"
    "td, th { padding: 3px 6px; }"
    "th { background-color: #dde6f0; text-align: left; }"
    ".mensaje { font-family: 'Liberation Mono'; color: #800000; }"
    ".nota { color: #404040; }"
    "a { color: #0040a0; }");

// Where a page lists the export formats, one item per row of the export table: first the
// ones that "Exportar resultados..." offers, then the others.
const QString MarcaFormatos = QStringLiteral("<!--formatos-de-exportacion-->");

// Replaces the marker with a list made from the export table; a page without the marker comes back
// unchanged.
QString CompletaPagina(QString html)
{
    if (!html.contains(MarcaFormatos))
        return html;
    // Two passes over the table, one for each value of enDialogo, put the dialog's formats first
    // and keep the table's order within each group. The three arguments are filled in at once, so
    // a percent sign in a description is not taken for a placeholder.
    QString lista;
    for (bool enDialogo : {true, false})
        for (const TFormatoExportacion &f : FormatosExportacion())
            if (f.enDialogo == enDialogo)
                lista += QStringLiteral("<li><code>estabilidad --%1 ESTUDIO.w07%2</code> %3</li>\n")
                             .arg(f.opcion, f.variosEstudios ? QStringLiteral(" [ESTUDIO.w07 ...]") : QString(),
                                  f.descripcion.toHtmlEscaped());
    return html.replace(MarcaFormatos, lista);
}

// The help pages with what they take from the program's tables filled in.
class NavegadorAyuda : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    // Images and style sheets pass through untouched; just HTML is completed. A page that arrives
    // as bytes is decoded as UTF-8, whatever encoding it may declare.
    QVariant loadResource(int tipo, const QUrl &nombre) override
    {
        QVariant recurso = QTextBrowser::loadResource(tipo, nombre);
        if (tipo != QTextDocument::HtmlResource)
            return recurso;
        return CompletaPagina(recurso.typeId() == QMetaType::QByteArray ? QString::fromUtf8(recurso.toByteArray())
                                                                          : recurso.toString());
    }
};

// Lower case without accents, so "calculo" finds "Cálculos".
QString Normaliza(const QString &texto)
{
    QString r;
    // Decomposition turns "Á" into "A" and a separate accent mark, which the loop drops. The tilde
    // of "ñ" goes too, so "ano" also finds "año". Search word and searched text must both pass
    // through here to match.
    const QString d = texto.normalized(QString::NormalizationForm_D).toLower();
    r.reserve(d.size());
    for (const QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing)
            r.append(c);
    return r;
}
}

VentanaAyuda::VentanaAyuda(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Ayuda - Estabilidad Analítica para Muestras Dependientes"));
    // An open help window does not keep the program running once its other windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    // F1 in the help: how to use the help.
    setProperty(PropiedadContextoAyuda, ContextoAyuda::Ayuda);
    resize(820, 600);

    auto *barra = new QHBoxLayout;
    auto boton = [this, barra](const QString &texto) {
        auto *b = new QToolButton(this);
        b->setText(texto);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(false);
        b->setMinimumWidth(88);
        barra->addWidget(b);
        return b;
    };
    QToolButton *botonContenido = boton(QStringLiteral("&Contenido"));
    QToolButton *botonIndice = boton(QStringLiteral("Í&ndice"));
    botonAtras_ = boton(QStringLiteral("<< &Atrás"));
    botonAdelante_ = boton(QStringLiteral("A&delante >>"));
    barra->addStretch();

    panelIndice = new QWidget(this);
    panelIndice->setObjectName(QStringLiteral("panelIndice"));
    auto *capaIndice = new QVBoxLayout(panelIndice);
    capaIndice->setContentsMargins(0, 0, 0, 0);
    auto *etiqueta = new QLabel(QStringLiteral("&Escriba la palabra que busca:"), panelIndice);
    campoBusqueda = new QLineEdit(panelIndice);
    campoBusqueda->setObjectName(QStringLiteral("campoBusqueda"));
    campoBusqueda->setClearButtonEnabled(true);
    etiqueta->setBuddy(campoBusqueda);
    listaIndice = new QListWidget(panelIndice);
    listaIndice->setObjectName(QStringLiteral("listaIndice"));
    capaIndice->addWidget(etiqueta);
    capaIndice->addWidget(campoBusqueda);
    capaIndice->addWidget(listaIndice);
    // The index starts hidden and the browser has the whole width until muestraIndice() shows the
    // panel.
    panelIndice->hide();

    navegador = new NavegadorAyuda(this);
    navegador->setObjectName(QStringLiteral("navegador"));
    navegador->setOpenLinks(true);
    navegador->setOpenExternalLinks(false);
    // A default style sheet applies to HTML set after it, so it must be in place before the first
    // page is loaded.
    navegador->document()->setDefaultStyleSheet(EstiloPaginas);
    navegador->document()->setDocumentMargin(12);

    auto *division = new QSplitter(Qt::Horizontal, this);
    division->addWidget(panelIndice);
    division->addWidget(navegador);
    // When the window is resized the browser takes the change and the index keeps its width. The
    // sizes below add up to the window's 820 pixels.
    division->setStretchFactor(1, 1);
    division->setSizes({260, 560});

    auto *capa = new QVBoxLayout(this);
    capa->addLayout(barra);
    capa->addWidget(division, 1);

    // The history is empty at first; from here on the browser's signals switch the two buttons.
    botonAtras_->setEnabled(false);
    botonAdelante_->setEnabled(false);
    connect(navegador, &QTextBrowser::backwardAvailable, botonAtras_, &QWidget::setEnabled);
    connect(navegador, &QTextBrowser::forwardAvailable, botonAdelante_, &QWidget::setEnabled);
    connect(botonAtras_, &QToolButton::clicked, navegador, &QTextBrowser::backward);
    connect(botonAdelante_, &QToolButton::clicked, navegador, &QTextBrowser::forward);
    connect(botonContenido, &QToolButton::clicked, this, [this] { muestraPagina(QUrl(PaginaContenido)); });
    // The index button keeps the word being looked up.
    connect(botonIndice, &QToolButton::clicked, this, [this] { muestraIndice(false); });
    connect(campoBusqueda, &QLineEdit::textChanged, this, &VentanaAyuda::filtra);
    connect(campoBusqueda, &QLineEdit::returnPressed, this, &VentanaAyuda::abreSeleccion);
    // Where one click activates an item, both signals may arrive for it. The second call does no
    // harm, as muestraPagina() does not reload the page it already shows.
    connect(listaIndice, &QListWidget::itemActivated, this, &VentanaAyuda::abreSeleccion);
    connect(listaIndice, &QListWidget::itemClicked, this, &VentanaAyuda::abreSeleccion);

    // Centred, and no larger than the screen's area with a frame around it.
    if (const QScreen *pantalla = QGuiApplication::primaryScreen()) {
        const QRect area = pantalla->availableGeometry();
        // On an available area of 800 x 600 the limit is 720 x 540, so the window shrinks to that.
        // This comes before the move, which centres by the final size.
        resize(size().boundedTo(area.size() * 9 / 10));
        move(area.center() - rect().center());
    }
}

void VentanaAyuda::presenta()
{
    // show() would leave a minimised window minimised.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void VentanaAyuda::muestraPagina(const QUrl &pagina)
{
    // Loading the same page again would scroll it back to the top; skipping it keeps the reader's
    // place.
    if (navegador->source() != pagina)
        navegador->setSource(pagina);
    presenta();
}

void VentanaAyuda::muestraIndice(bool palabraVacia)
{
    // The index must exist before the field is cleared, since clearing it calls filtra(), which
    // does nothing without an index. If the field was empty already no signal comes, and the list
    // still holds every entry.
    construyeIndice();
    if (palabraVacia)
        campoBusqueda->clear();
    panelIndice->show();
    // When the index is the first thing asked for, the browser has no page yet.
    if (navegador->source().isEmpty())
        navegador->setSource(QUrl(PaginaContenido));
    presenta();
    campoBusqueda->setFocus();
    // The kept word is selected, so typing replaces it.
    campoBusqueda->selectAll();
}

QUrl VentanaAyuda::paginaActual() const
{
    return navegador->source();
}

void VentanaAyuda::construyeIndice()
{
    if (indiceListo_)
        return;
    // Set before the work is done because filtra(), called at the end, returns at once while it is
    // false.
    indiceListo_ = true;

    // The shortest match stops at the first closing tag, and the dot also matches line breaks, so
    // a title may span lines.
    static const QRegularExpression reTitulo(QStringLiteral("<title>(.*?)</title>"),
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression reClaves(QStringLiteral("<meta name=\"keywords\" content=\"([^\"]*)\""));
    const QStringList archivos = QDir(QStringLiteral(":/ayuda")).entryList({QStringLiteral("*.html")}, QDir::Files);
    for (const QString &archivo : archivos) {
        // QFile takes the ":/" form of a resource path, while the browser's URL needs "qrc:/".
        QFile f(QStringLiteral(":/ayuda/") + archivo);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString html = CompletaPagina(QString::fromUtf8(f.readAll()));
        const QUrl url(QStringLiteral("qrc:/ayuda/") + archivo);
        // The contents page is left out of the index.
        if (url == QUrl(PaginaContenido))
            continue;
        const QString titulo = reTitulo.match(html).captured(1).trimmed();
        // The document is used to strip the tags, so that a search matches the words of the page
        // and not its markup.
        QTextDocument documento;
        documento.setHtml(html);
        paginas_.append({titulo, Normaliza(documento.toPlainText()), url});
        // Keywords are separated by semicolons: "a;b" gives two entries, and the title adds a
        // third below. The title's entry has the same clave and titulo, by which filtra()
        // recognises it.
        const QStringList claves = reClaves.match(html).captured(1).split(u';', Qt::SkipEmptyParts);
        for (const QString &clave : claves)
            entradas_.append({clave.trimmed(), titulo, url});
        entradas_.append({titulo, titulo, url});
    }
    // Compares the normalised keys, so capitals and accents do not affect the order.
    std::sort(entradas_.begin(), entradas_.end(), [](const Entrada &a, const Entrada &b) {
        return QString::localeAwareCompare(Normaliza(a.clave), Normaliza(b.clave)) < 0;
    });
    filtra(campoBusqueda->text());
}

QList<QUrl> VentanaAyuda::buscaPaginas(const QString &palabra)
{
    construyeIndice();
    campoBusqueda->setText(palabra);
    // setText() sends no signal when the text is unchanged, so the filter is run here as well. A
    // page can appear more than once in the result, once for each of its entries that matches.
    filtra(palabra);
    QList<QUrl> paginas;
    for (int i = 0; i < listaIndice->count(); ++i)
        paginas.append(listaIndice->item(i)->data(Qt::UserRole).toUrl());
    return paginas;
}

void VentanaAyuda::filtra(const QString &palabra)
{
    if (!indiceListo_)
        return;
    const QString buscada = Normaliza(palabra.trimmed());
    // The word matches where a word of the text starts: "lic" finds LIC, not "replicaciones".
    const QRegularExpression inicioDePalabra(QStringLiteral("(^|[^\\w])") + QRegularExpression::escape(buscada),
                                             QRegularExpression::UseUnicodePropertiesOption);
    listaIndice->clear();
    QList<QUrl> listadas;
    auto agrega = [this, &listadas](const QString &texto, const QUrl &url) {
        // Created with the list as its parent, the item is added to it at once and belongs to it;
        // clear() deletes it. The URL stored in it is what abreSeleccion() and buscaPaginas() read
        // back.
        auto *item = new QListWidgetItem(texto, listaIndice);
        item->setData(Qt::UserRole, url);
        item->setToolTip(texto);
        listadas.append(url);
    };
    for (const Entrada &e : std::as_const(entradas_)) {
        // An empty word lists every entry. A keyword is shown with its topic's title in
        // parentheses, a title by itself.
        if (buscada.isEmpty() || Normaliza(e.clave).contains(inicioDePalabra))
            agrega(e.clave == e.titulo ? e.titulo : e.clave + QStringLiteral(" (") + e.titulo + u')', e.pagina);
    }
    // Topics that speak of the word without listing it as a keyword come last.
    if (!buscada.isEmpty()) {
        // Pages already listed through a keyword or title are skipped, so this part adds each page
        // at most once.
        for (const Pagina &p : std::as_const(paginas_))
            if (!listadas.contains(p.url) && p.textoNormal.contains(inicioDePalabra))
                agrega(p.titulo + QStringLiteral(" (en el texto)"), p.url);
    }
    // Selecting the first row lets Enter in the search field open the first match; it does not
    // load the page by itself.
    if (listaIndice->count() > 0)
        listaIndice->setCurrentRow(0);
}

void VentanaAyuda::abreSeleccion()
{
    // With no match there is no current item, and Enter does nothing.
    if (const QListWidgetItem *item = listaIndice->currentItem())
        muestraPagina(item->data(Qt::UserRole).toUrl());
}
