// A dialog service for tests: records every message and answers from queues, so no
// test ever waits on a modal box.
#pragma once

#include "ui/comun/Dialogos.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPrinter>
#include <QQueue>
#include <QStringList>

class DialogosGrabados final : public Dialogos {
public:
    QStringList mensajes;     // plain message boxes
    QStringList errores;      // error boxes
    QStringList preguntas;    // "titulo|texto"
    QQueue<Respuesta> respuestas; // answers to questions; No when empty
    QQueue<QString> vistas;      // answers to print previews: the PDF the previewed page is drawn to
    QQueue<std::optional<QString>> archivos; // answers to file dialogs; cancel when empty
    QStringList propuestos;   // names proposed by save and export dialogs
    QStringList carpetas;     // folders the file dialogs started in
    QList<QList<TipoArchivo>> tipos; // the types each save dialog offered
    QQueue<QString> impresiones; // answers to print dialogs: the PDF the page goes to; cancel when empty
    QStringList pdfPropuestos;   // the file each print dialog found proposed
    QQueue<std::optional<QString>> motivos; // answers to the reasons dialog (none: cancel); an empty reason when empty
    QList<QList<TCambio>> cambiosMostrados; // the changes each reasons dialog showed
    QList<bool> motivosObligatorios;        // whether each reasons dialog required its reason

    void mensaje(QWidget *, const QString &texto) override
    {
        if (qEnvironmentVariableIsSet("DEPURA"))
            qDebug() << "mensaje" << texto;
        mensajes << texto;
    }
    void error(QWidget *, const QString &texto) override { errores << texto; }
    Respuesta pregunta(QWidget *, const QString &texto, const QString &titulo) override
    {
        preguntas << titulo + QLatin1Char('|') + texto;
        return respuestas.isEmpty() ? Respuesta::No : respuestas.dequeue();
    }
    void vistaPrevia(QWidget *, QPrinter &impresora, const std::function<void(QPrinter &)> &pinta) override
    {
        vistasPedidas << impresora.outputFileName();
        if (vistas.isEmpty())
            return;
        // The preview's pages, drawn to a PDF the test can read.
        QPrinter pagina(QPrinter::HighResolution);
        pagina.setOutputFormat(QPrinter::PdfFormat);
        pagina.setOutputFileName(vistas.dequeue());
        pinta(pagina);
    }
    QStringList vistasPedidas;
    std::optional<QString> archivoAbrir(QWidget *, const QString &, const QString &carpeta) override
    {
        carpetas << carpeta;
        return archivos.isEmpty() ? std::nullopt : archivos.dequeue();
    }
    // The answer is saved as the first type offered.
    std::optional<ArchivoElegido> archivoGuardar(QWidget *, const QString &, const QList<TipoArchivo> &ofrecidos,
                                                 const QString &propuesto, const QString &carpeta) override
    {
        carpetas << carpeta;
        propuestos << propuesto;
        tipos << ofrecidos;
        const std::optional<QString> ruta = archivos.isEmpty() ? std::nullopt : archivos.dequeue();
        return ruta ? std::optional(ArchivoElegido{*ruta, 0}) : std::nullopt;
    }
    std::optional<QString> motivo(QWidget *, const QList<TCambio> &cambios, bool obligatorio) override
    {
        cambiosMostrados << cambios;
        motivosObligatorios << obligatorio;
        return motivos.isEmpty() ? std::optional<QString>(QString()) : motivos.dequeue();
    }
    bool imprimir(QWidget *, QPrinter &impresora) override
    {
        pdfPropuestos << impresora.outputFileName();
        if (impresiones.isEmpty())
            return false;
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(impresiones.dequeue());
        return true;
    }
    // Everything shown so far, in one list, then forgotten. Reading it ends the user's
    // action: pending events run first.
    QStringList todo()
    {
        QCoreApplication::processEvents();
        QStringList t = mensajes + errores + preguntas;
        mensajes.clear();
        errores.clear();
        preguntas.clear();
        return t;
    }
};
