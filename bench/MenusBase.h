// The baseline of the start-up benchmarks: a bare main window with the program's menu
// bar (the same menus, items, separators, sub-menu and shortcuts) and nothing else, so
// a comparison with it measures what the program adds to a Qt window of its kind.
#pragma once

#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

inline void CreaMenusBase(QMainWindow &ventana)
{
    struct Item {
        const char *titulo; // null: a separator
        QKeyCombination atajo = {};
    };
    const auto menu = [&](const char *titulo, std::initializer_list<Item> items) {
        QMenu *m = ventana.menuBar()->addMenu(QString::fromUtf8(titulo));
        for (const Item &i : items) {
            if (!i.titulo) {
                m->addSeparator();
            } else if (QByteArrayView(i.titulo) == "&Imprimir...") {
                m->addMenu(QString::fromUtf8(i.titulo))->addAction(QStringLiteral("Lasser"));
            } else {
                QAction *a = m->addAction(QString::fromUtf8(i.titulo));
                if (i.atajo.key() != Qt::Key_unknown)
                    a->setShortcut(QKeySequence(i.atajo));
            }
        }
        return m;
    };
    menu("&Archivo", {{"&Nuevo", Qt::CTRL | Qt::Key_N}, {"&Abrir...", Qt::CTRL | Qt::Key_A}, {"C&errar"}, {nullptr},
                      {"&Guardar", Qt::CTRL | Qt::Key_G}, {"Guardar &como..."}, {nullptr}, {"&Imprimir..."}, {nullptr},
                      {"&Salir"}});
    menu("&Cálculos", {{"Intervalo de &Confianza"}, {"&Informe"}});
    menu("&Ventana", {{"&Mosaico"}, {"&Cascada"}});
    menu("A&yuda", {{"&Contenido", QKeyCombination(Qt::Key_F1)}, {"&Buscar ayuda sobre...", Qt::CTRL | Qt::Key_F1},
                     {nullptr}, {"&Acerca..."}});
}
