// The help window: a browser over the help pages with a contents button, back and
// forward, and a keyword index whose search field filters the topics by a word.
// The index is read from the pages the first time it is shown.
#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QToolButton;

class VentanaAyuda : public QWidget {
    Q_OBJECT
public:
    explicit VentanaAyuda(QWidget *parent = nullptr);

    // Shows the window, raised, with the page in front.
    void muestraPagina(const QUrl &pagina);
    // Shows the window with the index open and the cursor in its search field, the
    // field emptied or with the word last looked up.
    void muestraIndice(bool palabraVacia);

    QUrl paginaActual() const;
    // The pages that the index lists for a word (all entries for an empty word).
    QList<QUrl> buscaPaginas(const QString &palabra);

private:
    QTextBrowser *navegador;
    QWidget *panelIndice;
    QLineEdit *campoBusqueda;
    QListWidget *listaIndice;

    struct Entrada {
        QString clave;    // the keyword, as shown
        QString titulo;   // the topic's title
        QUrl pagina;
    };
    struct Pagina {
        QString titulo;
        QString textoNormal;  // whole text, for the word search
        QUrl url;
    };

    void construyeIndice();
    void filtra(const QString &palabra);
    void abreSeleccion();
    void presenta();

    bool indiceListo_ = false;
    QList<Entrada> entradas_;
    QList<Pagina> paginas_;
    QToolButton *botonAtras_;
    QToolButton *botonAdelante_;
};
