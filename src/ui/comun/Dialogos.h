// Every message box and file or print dialog of the application goes through this
// service, owned by the main window; tests install a recording one with queued answers.
#pragma once

#include "core/comun/Textos.h"

#include <QString>
#include <optional>

class QWidget;
class QPrinter;

class Dialogos {
public:
    virtual ~Dialogos() = default;

    // The plain message box: text, OK, no icon.
    virtual void mensaje(QWidget *padre, const QString &texto) = 0;
    // The error box: text, OK, stop icon.
    virtual void error(QWidget *padre, const QString &texto) = 0;
    // A Yes/No question with the question icon; true for Yes.
    virtual bool pregunta(QWidget *padre, const QString &texto, const QString &titulo) = 0;

    // File dialogs; nullopt when cancelled. The path is absolute.
    virtual std::optional<QString> archivoAbrir(QWidget *padre, const QString &inicial) = 0;
    virtual std::optional<QString> archivoGuardar(QWidget *padre, const QString &propuesto) = 0;
    // The save dialog of an export (CSV), proposing a name; nullopt when cancelled.
    virtual std::optional<QString> archivoExportar(QWidget *padre, const QString &propuesto) = 0;
    // The print dialog on the given printer; false when cancelled.
    virtual bool imprimir(QWidget *padre, QPrinter &impresora) = 0;
};

// The real dialogs.
class DialogosQt final : public Dialogos {
public:
    void mensaje(QWidget *padre, const QString &texto) override;
    void error(QWidget *padre, const QString &texto) override;
    bool pregunta(QWidget *padre, const QString &texto, const QString &titulo) override;
    std::optional<QString> archivoAbrir(QWidget *padre, const QString &inicial) override;
    std::optional<QString> archivoGuardar(QWidget *padre, const QString &propuesto) override;
    std::optional<QString> archivoExportar(QWidget *padre, const QString &propuesto) override;
    bool imprimir(QWidget *padre, QPrinter &impresora) override;
};
