// The open study's file is never overwritten unseen: a study changed on disk behind its
// window (another process writes it) is not saved over by Ctrl+G or by the close
// question's "Sí"; the message names the file, shows the file's values against the
// window's, and offers another name, the file read back in, or nothing. A file the record
// knows that was changed outside the program says so in the title and the status line,
// and its save records that change only with its reason.
#include "PrincipalDePrueba.h"
#include "core/comun/TextosRegistro.h"
#include "core/files/ArchivoW07.h"
#include "core/files/GuardadoSeguro.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/registro/ComparaEstudios.h"
#include "core/registro/Registro.h"

#include <QFile>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>

namespace {
const QString Trabajado = QStringLiteral(EXAMPLES_DIR "/ejemplo-trabajado.w07");

// Another process puts that study in the file.
bool escribeOtroProceso(const QString &ruta, const TEstudio &estudio, const QString &temporal)
{
    GuardaW07(estudio, temporal);
    return QProcess::execute(QStringLiteral("cp"), {temporal, ruta}) == 0;
}
} // namespace

class TstDocumentoEstudio : public PruebaConPrincipal {
    Q_OBJECT

    QTemporaryDir dir;
    int n_ = 0;
    qint64 incorporado_ = 0; // the entry of the last study's incorporation

    // A study file of the case's own, recorded by the record as found.
    QString estudio()
    {
        const QString ruta = dir.filePath(QStringLiteral("estudio-%1.w07").arg(++n_));
        TEstudio e = AbreW07(Trabajado);
        e.emetodo = QStringLiteral("Método %1").arg(n_);
        GuardaW07(e, ruta);
        const auto almacen = AbreRegistroEnUso(QString(), Apertura::CreaSiFalta);
        incorporado_ = Registro(*almacen).incorpora(ContenidoDe(ruta), ruta)->secuencia;
        return ruta;
    }

    // Opens the study, lets another process change its method on disk, and types a value.
    Estudio abreYCambiaDetras(const QString &ruta, QByteArray &ajeno)
    {
        m->abreArchivo(ruta);
        Estudio f = m->estudioActual();
        TEstudio otro = AbreW07(ruta);
        otro.emetodo = QStringLiteral("Cambiado en otra estación");
        if (!escribeOtroProceso(ruta, otro, dir.filePath(QStringLiteral("otro-%1.w07").arg(n_))))
            return {};
        ajeno = ContenidoDe(ruta);
        f.Thojas->setCurrentIndex(1);
        TecleaCelda(f, 2, 1, QStringLiteral("97.25"));
        f.stgdatos->confirmaEdicion();
        return f;
    }

    void ctrlG() { QTest::keyClick(m.ventana, Qt::Key_G, Qt::ControlModifier); }

private slots:
    // Ctrl+G over a file changed behind the window: nothing written, the question, and
    // each answer doing what it says.
    void cambiadoEnDisco_data()
    {
        QTest::addColumn<int>("respuesta");
        QTest::newRow("guardar como") << int(Dialogos::AnteCambio::GuardarComo);
        QTest::newRow("recargar") << int(Dialogos::AnteCambio::Recargar);
        QTest::newRow("cancelar") << int(Dialogos::AnteCambio::Cancelar);
    }
    void cambiadoEnDisco()
    {
        QFETCH(int, respuesta);
        const QString ruta = estudio();
        QByteArray ajeno;
        Estudio f = abreYCambiaDetras(ruta, ajeno);
        QVERIFY(f);
        const QString otroNombre = dir.filePath(QStringLiteral("otro-nombre-%1.w07").arg(n_));
        d->antesCambios.enqueue(Dialogos::AnteCambio(respuesta));
        d->archivos.enqueue(otroNombre);
        ctrlG();

        QCOMPARE(ContenidoDe(ruta), ajeno);
        QCOMPARE(d->archivosCambiados,
                 QStringList{Mensajes::ArchivoCambiadoEnDisco.arg(CitaEnMensaje(ruta)) + QStringLiteral(" (recargable)")});
        QStringList lugares;
        for (const TCambio &c : d->cambiosEnArchivo.value(0))
            lugares << QStringLiteral("%1: %2 → %3").arg(c.lugar, c.anterior, c.nuevo);
        QCOMPARE(lugares, (QStringList{QStringLiteral("Nombre del método: Método %1 → Cambiado en otra estación").arg(n_),
                                       QStringLiteral("Celda columna 2, fila 1: 97.25 → ") + AbreW07(ruta).stgdatos.celda(2, 1)}));
        switch (Dialogos::AnteCambio(respuesta)) {
        case Dialogos::AnteCambio::GuardarComo:
            QCOMPARE(f->windowTitle(), otroNombre);
            QCOMPARE(AbreW07(otroNombre).stgdatos.celda(2, 1), QStringLiteral("97.25"));
            QVERIFY(!f->modificado());
            break;
        case Dialogos::AnteCambio::Recargar:
            QCOMPARE(f->estudio().emetodo, QStringLiteral("Cambiado en otra estación"));
            QVERIFY(!f->modificado());
            QVERIFY(!QFile::exists(otroNombre));
            // The file as it is now: changed outside the program, so its next save records
            // that change with its reason, and goes through.
            QCOMPARE(f->windowTitle(), ruta + MensajesRegistro::TituloModificadoFuera);
            d->motivosExternos.enqueue(QStringLiteral("cambiado en otra estación"));
            f.Thojas->setCurrentIndex(1);
            TecleaCelda(f, 2, 1, QStringLiteral("96.5"));
            f.stgdatos->confirmaEdicion();
            ctrlG();
            QCOMPARE(AbreW07(ruta).stgdatos.celda(2, 1), QStringLiteral("96.5"));
            QCOMPARE(AbreW07(ruta).emetodo, QStringLiteral("Cambiado en otra estación"));
            QCOMPARE(d->archivosCambiados.size(), 1);
            break;
        case Dialogos::AnteCambio::Cancelar:
            QVERIFY(f->modificado());
            QCOMPARE(f->estudio().stgdatos.celda(2, 1), QStringLiteral("97.25"));
            QVERIFY(!QFile::exists(otroNombre));
            break;
        }
    }

    // The same through the close question: the window stays while nothing was saved, and
    // closes once "Guardar como..." has saved the study elsewhere.
    void cambiadoEnDiscoAlCerrar()
    {
        const QString ruta = estudio();
        QByteArray ajeno;
        Estudio f = abreYCambiaDetras(ruta, ajeno);
        QVERIFY(f);
        QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(f->parentWidget());
        d->respuestas.enqueue(Dialogos::Respuesta::Si);
        d->antesCambios.enqueue(Dialogos::AnteCambio::Cancelar);
        QVERIFY(!sub->close());
        QCOMPARE(ContenidoDe(ruta), ajeno);
        QVERIFY(m->estudioActual());
        QVERIFY(f->modificado());

        const QString otroNombre = dir.filePath(QStringLiteral("al-cerrar.w07"));
        d->respuestas.enqueue(Dialogos::Respuesta::Si);
        d->antesCambios.enqueue(Dialogos::AnteCambio::GuardarComo);
        d->archivos.enqueue(otroNombre);
        QVERIFY(sub->close());
        QTRY_VERIFY(!m->estudioActual());
        QCOMPARE(ContenidoDe(ruta), ajeno);
        QCOMPARE(AbreW07(otroNombre).stgdatos.celda(2, 1), QStringLiteral("97.25"));
        QCOMPARE(d->archivosCambiados.size(), 2);
    }

    // A file moved away behind the window: said so; there is nothing to read back in.
    void archivoDesaparecido()
    {
        const QString ruta = estudio();
        m->abreArchivo(ruta);
        Estudio f = m->estudioActual();
        QVERIFY(QFile::rename(ruta, ruta + QStringLiteral(".aparte")));
        f.Thojas->setCurrentIndex(1);
        TecleaCelda(f, 2, 1, QStringLiteral("97.25"));
        f.stgdatos->confirmaEdicion();
        ctrlG();
        QCOMPARE(d->archivosCambiados, QStringList{Mensajes::ArchivoDesaparecido.arg(CitaEnMensaje(ruta))});
        QVERIFY(!QFile::exists(ruta));
        QVERIFY(f->modificado());
    }

    // A save killed between the record's commit and the file's rename: the next opening
    // says what happened and records it, and the study is its recorded state again.
    void guardadoInterrumpido()
    {
        const QString ruta = estudio();
        const QByteArray antes = ContenidoDe(ruta);
        TEstudio despues = AbreW07(ruta);
        despues.stgdatos.fijaCelda(2, 1, QStringLiteral("97.25"));
        const auto almacen = AbreRegistroEnUso(QString(), Apertura::Existente);
        Registro r(*almacen);
        struct Muerte {};
        TGuardado g{antes, ruta, EscribeW07(despues), ruta, QStringLiteral("otra valoración")};
        g.trasConfirmar = [] { throw Muerte{}; };
        try {
            r.guardaArchivo(g);
        } catch (const Muerte &) {
        }
        const TEntrada perdido = *almacen->entrada(almacen->cuentaEntradas());
        QCOMPARE(r.verificaArchivo(antes, ruta).situacion, Situacion::Interrumpido);

        m->abreArchivo(ruta);
        QCOMPARE(d->mensajes.size(), 1);
        QVERIFY2(d->mensajes.front().startsWith(
                     Mensajes::GuardadoNoLlego.arg(CitaEnMensaje(ruta)).arg(perdido.secuencia).section(QLatin1Char('('), 0, 0)),
                 qPrintable(d->mensajes.front()));
        QCOMPARE(m->estudioActual()->windowTitle(), ruta);
        QCOMPARE(r.verificaArchivo(antes, ruta).situacion, Situacion::Registrado);
        QVERIFY(EsAccion(*almacen->entrada(almacen->cuentaEntradas()), Accion::ArchivoNoReemplazado));
    }

    // A recorded study edited in a text editor before it is opened: the title and the
    // status line say so; its save asks the reason of those changes and records them,
    // and no save happens without it.
    void modificadoFueraDelPrograma()
    {
        const QString ruta = estudio();
        TEstudio editado = AbreW07(ruta);
        editado.stgdatos.fijaCelda(3, 2, QStringLiteral("80"));
        const QList<TCambio> cambios = ComparaEstudios(AbreW07(ruta), editado);
        GuardaW07(editado, ruta);
        const QByteArray bytes = ContenidoDe(ruta);
        m->abreArchivo(ruta);
        Estudio f = m->estudioActual();
        QCOMPARE(f->windowTitle(), ruta + MensajesRegistro::TituloModificadoFuera);
        QVERIFY2(m->firmas().startsWith(MensajesRegistro::PanelModificadoFuera.arg(1).arg(incorporado_)), qPrintable(m->firmas()));

        // Saved as it is, nothing changed in the window: the reason is asked all the same.
        f.Thojas->setCurrentIndex(1);
        f.stgdatos->setFocus(); // the save commands once the grid was entered
        d->motivosExternos.enqueue(std::nullopt);
        QVERIFY(!m->FileSave());
        QCOMPARE(d->cambiosExternosMostrados, QList<QList<TCambio>>{cambios});
        QCOMPARE(ContenidoDe(ruta), bytes);
        d->motivosExternos.enqueue(QStringLiteral("corregido en el cuaderno"));
        QVERIFY(m->FileSave());
        QCOMPARE(f->windowTitle(), ruta);
        QCOMPARE(m->firmas(), QString());
        const auto almacen = AbreRegistroEnUso(QString(), Apertura::Existente);
        const QList<TEntrada> linaje = Registro(*almacen).linaje(Sha256(bytes), ruta);
        QVERIFY(EsAccion(linaje.front(), Accion::CambioExterno));
        QCOMPARE(linaje.front().cambios, cambios);
    }
};

ESTABILIDAD_PRUEBA_VENTANAS(TstDocumentoEstudio)
#include "tst_documentoestudio.moc"
