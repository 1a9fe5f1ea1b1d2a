// The record through the window program: a recorded study changed and saved with a
// reason, its history on the command line and in its window, an earlier state opened
// as a new study, a draft's save recorded as any other, a record that cannot be used
// refusing the save with nothing lost, and signatures: the signing dialog, a signed
// study shown and reported, a signed study changed with its required reason, and the
// users dialog.
#include "ClavesDePrueba.h"
#include "Ejecucion.h"
#include "LecturaPdf.h"
#include "PrincipalDePrueba.h"
#include "ServidorPostgres.h"
#include "core/files/ArchivoW07.h"
#include "core/calc/EstudioCalculado.h"
#include "core/files/GuardadoSeguro.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/registro/Contrasenas.h"
#include "core/registro/DireccionRegistro.h"
#include "core/registro/Firmas.h"
#include "core/comun/TextosAncla.h"
#include "core/registro/Revision.h"
#include "core/comun/Textos.h"
#include "core/comun/TextosRegistro.h"
#include "ui/print/DialogoImpresion.h"
#include "ui/registro/DialogoFirma.h"
#include "ui/registro/DialogoRevision.h"
#include "ui/registro/DialogoUsuarios.h"
#include "ui/registro/VentanaConfiguracionRegistro.h"
#include "ui/registro/VentanaHistorial.h"
#include "ui/calc/VentanaResultados.h"
#include "ui/report/VentanaInforme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <pwd.h>
#include <unistd.h>

namespace {
const QString Trabajado = QStringLiteral(EXAMPLES_DIR "/ejemplo-trabajado.w07");

// --historial on the record the window uses (ESTABILIDAD_REGISTRO, set by the harness):
// the table, without the last line that names the record.
QStringList historial(const QString &ruta)
{
    const TEjecucion r = Ejecuta(QStringLiteral(PROGRAMA), {QStringLiteral("--historial"), ruta});
    QStringList lineas = r.estado == 0 ? r.lineas() : QStringList();
    if (!lineas.isEmpty() && lineas.last().startsWith(QLatin1String("# Registro ")))
        lineas.removeLast();
    return lineas;
}

QString usuario()
{
    const passwd *p = getpwuid(geteuid());
    return p ? QString::fromLocal8Bit(p->pw_name) : QString::number(geteuid());
}
} // namespace

class TstVentanas : public PruebaConPrincipal {
    Q_OBJECT

    QTemporaryDir dir;
    CostoMinimoDePrueba costo_; // the accounts' hashes made quickly
    // Started by the one case that moves the window to a PostgreSQL record.
    ServidorDeRegistros pg_{{QStringLiteral("puesto")}};

    // The record the window uses (ESTABILIDAD_REGISTRO), opened apart from it.
    static std::unique_ptr<AlmacenRegistro> registro()
    {
        return AbreRegistroEnUso(QString(), Apertura::CreaSiFalta);
    }

    // Once: an administrator; "ana" (analista) and "eva" (revisor) with passwords of their
    // own; "luis" (analista) with the one the administrator gave him.
    static void preparaCuentas()
    {
        const auto almacen = registro();
        Cuentas cuentas(*almacen);
        if (cuentas.cuenta(QStringLiteral("admin")))
            return;
        const TCredencial admin{QStringLiteral("admin"), ClavesDePrueba::Administrador};
        cuentas.crea({admin.usuario, QStringLiteral("Administración"), {Rol::Administrador},
                      admin.contrasena},
                     std::nullopt);
        const auto alta = [&](const char *id, const char *nombre, Rol rol) {
            cuentas.crea({QString::fromLatin1(id), QString::fromUtf8(nombre), {rol}, ClavesDePrueba::Inicial}, admin);
        };
        alta("ana", "Ana Pérez", Rol::Analista);
        alta("eva", "Eva Ruiz", Rol::Revisor);
        alta("luis", "Luis Gómez", Rol::Analista);
        for (const char *id : {"ana", "eva"})
            cuentas.cambiaContrasena({QString::fromLatin1(id), ClavesDePrueba::Inicial},
                                     ClavesDePrueba::De(QLatin1String(id)));
    }

    // A study of its own (the method tells it apart) in a file, kept by the record as found.
    QString estudioRegistrado(const QString &nombre, const QString &metodo)
    {
        const QString ruta = dir.filePath(nombre);
        TEstudio e = AbreW07(Trabajado);
        e.emetodo = metodo;
        GuardaW07(e, ruta);
        const auto almacen = registro();
        Registro(*almacen).incorpora(ContenidoDe(ruta), ruta);
        return ruta;
    }

    static TFirma firma(const QString &ruta, Significado significado, const char *usuario)
    {
        const auto almacen = registro();
        Registro r(*almacen);
        return FirmaEstudio(r, {ContenidoDe(ruta), ruta, significado,
                                {QString::fromLatin1(usuario), ClavesDePrueba::De(QLatin1String(usuario))}, {}});
    }

    static TRevision revisa(const QString &ruta, const char *usuario)
    {
        const auto almacen = registro();
        Registro r(*almacen);
        return RevisaHistorial(r, {ContenidoDe(ruta), ruta, {QString::fromLatin1(usuario), ClavesDePrueba::De(QLatin1String(usuario))}, {}});
    }

    // Types a value into a data cell through the grid's editor and leaves the cell.
    void teclea(Estudio f, int columna, int fila, const QString &texto)
    {
        f.Thojas->setCurrentIndex(1);
        TecleaCelda(f, columna, fila, texto);
        f.stgdatos->confirmaEdicion();
    }

    // As typed: the line edit's own editing, which marks the study modified.
    static void escribe(QLineEdit *campo, const QString &texto)
    {
        campo->setFocus();
        campo->selectAll();
        campo->insert(texto);
    }

private slots:
    void guardaConMotivoYAbreLaVersionAnterior()
    {
        const QString ruta = dir.filePath(QStringLiteral("estudio.w07"));
        QVERIFY(QFile::copy(Trabajado, ruta));
        QVERIFY(QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner));
        const TEstudio antes = AbreW07(ruta);
        const QString celdaAntes = antes.stgdatos.celda(2, 1);
        const QString celdaNueva = QStringLiteral("97.25");
        QVERIFY(celdaAntes != celdaNueva);

        m->abreArchivo(ruta);
        Estudio f = m->estudioActual();
        teclea(f, 2, 1, celdaNueva);
        escribe(f.emetodo, QStringLiteral("Valoración por HPLC, corregido"));
        d->motivos.enqueue(QStringLiteral("Error de transcripción"));
        QVERIFY(m->FileSave());
        QCOMPARE(d->todo(), QStringList());
        QCOMPARE(m->estado(), QString());

        // The dialog showed both changes before anything was written.
        QCOMPARE(d->cambiosMostrados.size(), 1);
        QCOMPARE(d->motivosObligatorios, QList<bool>{true});
        QStringList mostrados;
        for (const TCambio &c : d->cambiosMostrados.front())
            mostrados << c.lugar + QLatin1Char('|') + c.anterior + QLatin1Char('|') + c.nuevo;
        QVERIFY2(mostrados.contains(ClaveLugar(Lugar::Metodo) + QLatin1Char('|') + antes.emetodo
                                    + QStringLiteral("|Valoración por HPLC, corregido")),
                 qPrintable(mostrados.join(QLatin1Char('\n'))));
        QVERIFY2(mostrados.contains(ClaveCelda(2, 1) + QLatin1Char('|') + celdaAntes
                                    + QLatin1Char('|') + celdaNueva),
                 qPrintable(mostrados.join(QLatin1Char('\n'))));
        QCOMPARE(AbreW07(ruta).stgdatos.celda(2, 1), celdaNueva);

        // The command line tells the same: both changes, who and why.
        const QStringList lineas = historial(ruta);
        QVERIFY(!lineas.isEmpty());
        const auto linea = [&](const QString &lugar) {
            for (const QString &l : lineas)
                if (l.contains(QLatin1Char('\t') + lugar + QLatin1Char('\t')))
                    return l.split(QLatin1Char('\t'));
            return QStringList();
        };
        const QStringList metodo = linea(PalabrasRegistro::Metodo);
        const QStringList celda = linea(PalabrasRegistro::Celda.arg(2).arg(1));
        QCOMPARE(metodo.mid(1), (QStringList{usuario(), PalabrasRegistro::Guardado, PalabrasRegistro::Metodo, antes.emetodo,
                                             QStringLiteral("Valoración por HPLC, corregido"),
                                             QStringLiteral("Error de transcripción")}));
        QCOMPARE(celda.mid(1), (QStringList{usuario(), PalabrasRegistro::Guardado, PalabrasRegistro::Celda.arg(2).arg(1),
                                            celdaAntes, celdaNueva, QStringLiteral("Error de transcripción")}));
        QVERIFY(lineas.last().contains(PalabrasRegistro::Incorporacion));

        // The history's window: newest first; its oldest row is the file as first opened.
        Hijo<QAction>(m, "mnuhistorial")->trigger();
        QCOMPARE(d->todo(), QStringList());
        VentanaHistorial *h = nullptr;
        for (QMdiSubWindow *s : m->areaMdi()->subWindowList())
            if (auto *w = qobject_cast<VentanaHistorial *>(s->widget()))
                h = w;
        QVERIFY(h);
        const QList<QStringList> filas = h->filasVisibles();
        QCOMPARE(filas.size(), lineas.size() - 1); // --historial's first line is the header
        QCOMPARE(filas.front().at(2), PalabrasRegistro::Guardado);
        QCOMPARE(filas.back().at(2), PalabrasRegistro::Incorporacion);
        // A cell by its condition and sample as the grid heads them; the record keeps its own words.
        QVERIFY(std::any_of(filas.begin(), filas.end(), [&](const QStringList &fila) {
            return fila.mid(3, 3) == QStringList{QStringLiteral("CondTiemp1, Muestra 1"), celdaAntes, celdaNueva};
        }));
        // It prints and exports as shown.
        const QString pdf = dir.filePath(QStringLiteral("historial.pdf"));
        d->impresiones.enqueue(pdf);
        h->imprimeClick();
        QCOMPARE(d->todo(), QStringList());
        const QString impreso = TextoPdf(pdf);
        QVERIFY2(impreso.contains(QStringLiteral("Error de transcripción")), qPrintable(impreso));
        const QString csv = dir.filePath(QStringLiteral("historial.csv"));
        d->archivos.enqueue(csv);
        h->exportaClick();
        QCOMPARE(d->todo(), QStringList());
        QCOMPARE(d->propuestos.last(), dir.filePath(QStringLiteral("estudio-historial.csv")));
        const QString exportado = QString::fromUtf8(ContenidoDe(csv));
        QVERIFY2(exportado.contains(QStringLiteral("Error de transcripción")) && exportado.contains(celdaNueva),
                 qPrintable(exportado));

        auto *rejilla = Hijo<QTableView>(h, "stghistorial");
        rejilla->setCurrentIndex(rejilla->model()->index(int(filas.size()) - 1, 0));
        h->abreVersionClick();
        QCOMPARE(d->todo(), QStringList());

        // The old values as a new study, never saved: the file stays as saved.
        Estudio v = m->estudioActual();
        QVERIFY(v.ventana && v.ventana != f.ventana);
        QCOMPARE(v->estudio().emetodo, antes.emetodo);
        QCOMPARE(v->estudio().stgdatos.celda(2, 1), celdaAntes);
        QVERIFY(!v->estudio().archivo);
        QCOMPARE(m->estado(), QStringLiteral("Modificado"));
        QCOMPARE(AbreW07(ruta).stgdatos.celda(2, 1), celdaNueva);
    }

    // Every issue from the window leaves an entry with what was issued, where, and the
    // verdict: a page printed to a PDF, an export, the preview on the screen, a page
    // printed from the preview's own button, the history's printout and the dossier.
    void emisionesRegistradas()
    {
        const QString ruta = dir.filePath(QStringLiteral("emitido.w07"));
        QVERIFY(QFile::copy(Trabajado, ruta));
        QVERIFY(QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner));
        m->abreArchivo(ruta);
        QVERIFY(m->FileSave()); // unchanged: only its incorporation
        const QString csv = dir.filePath(QStringLiteral("emitido.csv"));
        d->archivos.enqueue(csv);
        Hijo<QAction>(m, "mnuexportar")->trigger();
        DialogoImpresion *o = m->dialogoImpresion();
        m.PrintLasser->trigger();
        Hijo<QRadioButton>(o, "opcionResultados")->click();
        const QString pdf = dir.filePath(QStringLiteral("emitido.pdf"));
        d->impresiones.enqueue(pdf);
        Hijo<QPushButton>(o, "BitBtn1")->click();
        Hijo<QPushButton>(o, "BitBtn2")->click();
        QCOMPARE(d->todo(), QStringList());
        QVERIFY(QFile::exists(csv) && QFile::exists(pdf));

        // The plot in the preview, then printed from it to a file.
        m.PrintLasser->trigger();
        Hijo<QRadioButton>(o, "opcionGrafica")->click();
        const QString desdeVista = dir.filePath(QStringLiteral("desde-vista.pdf"));
        d->impresionesDesdeVista.enqueue(desdeVista);
        Hijo<QPushButton>(o, "botonVistaPrevia")->click();
        Hijo<QPushButton>(o, "BitBtn2")->click();
        QCOMPARE(d->todo(), QStringList());
        QVERIFY(QFile::exists(desdeVista));
        // The history's printout and the dossier.
        Hijo<QAction>(m, "mnuhistorial")->trigger();
        VentanaHistorial *h = nullptr;
        for (QMdiSubWindow *s : m->areaMdi()->subWindowList())
            if (auto *w = qobject_cast<VentanaHistorial *>(s->widget()))
                h = w;
        QVERIFY(h);
        d->impresiones.enqueue(dir.filePath(QStringLiteral("emitido-historial.pdf")));
        h->imprimeClick();
        d->archivos.enqueue(dir.filePath(QStringLiteral("emitido-expediente.pdf")));
        Hijo<QAction>(m, "mnuexpediente")->trigger();
        QCOMPARE(d->todo(), QStringList());

        namespace P = PalabrasRegistro;
        const QStringList lineas = historial(ruta);
        const QList<QStringList> esperadas{
            {P::ImpresionPdf, P::Expediente}, {P::ImpresionPdf, P::HistorialEstudio}, {P::ImpresionPdf, P::PaginaGrafica},
            {P::VistaPrevia, P::PaginaGrafica}, {P::ImpresionPdf, P::PaginaResultados}, {P::Exportacion, Textos::FormatoCsv},
            {P::Incorporacion, QString()}};
        QCOMPARE(lineas.size(), esperadas.size() + 1); // and the header
        for (qsizetype i = 0; i < esperadas.size(); ++i) {
            const QStringList campos = lineas[i + 1].split(QLatin1Char('\t'));
            QCOMPARE(campos.mid(2, 2), esperadas[i]);
            // A computed page's verdict; the history's printout has none.
            if (i != 1 && i + 1 < esperadas.size())
                QVERIFY2(campos.at(5).contains(QStringLiteral("LA MUESTRA ES")), qPrintable(lineas[i + 1]));
        }
    }

    // A draft's save is a recorded state like any other: the cell it leaves empty, and its
    // value typed again later, are each a recorded change.
    void borradorRegistrado()
    {
        const QString ruta = dir.filePath(QStringLiteral("borrador.w07"));
        QVERIFY(QFile::copy(Trabajado, ruta));
        QVERIFY(QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner));
        const QString valor = AbreW07(ruta).stgdatos.celda(2, 1);
        QVERIFY(!valor.isEmpty());
        m->abreArchivo(ruta);
        Estudio f = m->estudioActual();
        teclea(f, 2, 1, QString());
        d->respuestas.enqueue(Dialogos::Respuesta::Si);
        QVERIFY(m->FileSave());
        const QStringList preguntas = d->todo();
        QCOMPARE(preguntas.size(), 1);
        QVERIFY2(preguntas.front().startsWith(QStringLiteral("Guardar borrador?|")), qPrintable(preguntas.front()));
        QCOMPARE(AbreW07(ruta).stgdatos.celda(2, 1), QString());

        teclea(f, 2, 1, valor);
        QVERIFY(m->FileSave());
        QCOMPARE(d->todo(), QStringList());
        QCOMPARE(d->cambiosMostrados.size(), 2);

        const QString lugar = PalabrasRegistro::Celda.arg(2).arg(1);
        QStringList celda;
        for (const QString &l : historial(ruta)) {
            const QStringList c = l.split(QLatin1Char('\t'));
            if (c.value(3) == lugar)
                celda << c.mid(2, 4).join(QLatin1Char('|'));
        }
        QCOMPARE(celda, (QStringList{PalabrasRegistro::Guardado + QStringLiteral("|%1||%2").arg(lugar, valor),
                                     PalabrasRegistro::Guardado + QStringLiteral("|%1|%2|").arg(lugar, valor)}));
    }

    // The dialog signs the study as saved: a refusal in its line, a password the
    // administrator set replaced first, then the signature in the title, the status line
    // and the report.
    void firmaDesdeElDialogo()
    {
        preparaCuentas();
        const QString ruta = estudioRegistrado(QStringLiteral("firmar.w07"), QStringLiteral("Valoración firmada"));
        m->abreArchivo(ruta);
        QCOMPARE(m->firmas(), QString());
        // Nothing to sign while it has changes.
        Estudio f = m->estudioActual();
        escribe(f.emetodo, QStringLiteral("Otro"));
        Hijo<QAction>(m, "mnufirmar")->trigger();
        QCOMPARE(d->todo(), QStringList{MensajesFirmas::FirmarSinGuardar});
        m->EditUndo();
        QCOMPARE(m->estado(), QString());

        Hijo<QAction>(m, "mnufirmar")->trigger();
        QPointer<DialogoFirma> dialogo = m->findChild<DialogoFirma *>();
        QVERIFY(dialogo && dialogo->isVisible());
        // What is signed, shown first: the study, its verdicts, its code.
        const QStringList firmado = dialogo->loFirmado();
        QCOMPARE(firmado.value(0), MensajesFirmas::Estudio.arg(ruta));
        QVERIFY(firmado.contains(MensajesFirmas::Metodo.arg(QStringLiteral("Valoración firmada"))));
        const TEstudioCalculado calculado = CalculaEstudio(AbreW07(ruta));
        for (const QString &veredicto : VeredictoDe(calculado))
            QVERIFY2(firmado.contains(veredicto) || !firmado.filter(veredicto).isEmpty(), qPrintable(firmado.join('\n')));
        QCOMPARE(firmado.back(), MensajesFirmas::Codigo.arg(Sha256(ContenidoDe(ruta)).left(12)));
        // The signer chooses the meaning: nothing is chosen for them, and nothing is signed without it.
        auto *significado = Hijo<QComboBox>(dialogo, "csignificado");
        QCOMPARE(significado->currentIndex(), -1);
        auto *usuario = Hijo<QLineEdit>(dialogo, "eusuario");
        auto *contrasena = Hijo<QLineEdit>(dialogo, "econtrasena");
        QCOMPARE(contrasena->echoMode(), QLineEdit::Password);
        usuario->setText(QStringLiteral("luis"));
        contrasena->setText(ClavesDePrueba::Inicial);
        dialogo->firmaClick();
        QCOMPARE(dialogo->mensaje(), MensajesFirmas::EligeSignificado);
        QVERIFY(!dialogo->pideNueva());
        significado->setCurrentIndex(significado->findText(MensajesFirmas::RealizadoPor));

        // A wrong password: its line, the box emptied, the dialog still open.
        usuario->setText(QStringLiteral("luis"));
        contrasena->setText(QStringLiteral("equivocada"));
        dialogo->firmaClick();
        QCOMPARE(dialogo->mensaje(), MensajeConPunto(MensajesCuentas::Incorrecta.arg(QStringLiteral("luis")).arg(2)));
        QCOMPARE(contrasena->text(), QString());
        QVERIFY(dialogo->isVisible());

        // The administrator's password: a new one, typed twice, then the signature.
        contrasena->setText(ClavesDePrueba::Inicial);
        dialogo->firmaClick();
        QVERIFY(dialogo->pideNueva());
        QCOMPARE(dialogo->mensaje(), MensajeConPunto(MensajesCuentas::Provisional.arg(QStringLiteral("luis"))));
        Hijo<QLineEdit>(dialogo, "enueva")->setText(ClavesDePrueba::De(QStringLiteral("luis")));
        Hijo<QLineEdit>(dialogo, "erepite")->setText(ClavesDePrueba::De(QStringLiteral("luiz")));
        dialogo->firmaClick();
        QCOMPARE(dialogo->mensaje(), MensajesCuentas::NoCoinciden);
        Hijo<QLineEdit>(dialogo, "enueva")->setText(ClavesDePrueba::De(QStringLiteral("luis")));
        Hijo<QLineEdit>(dialogo, "erepite")->setText(ClavesDePrueba::De(QStringLiteral("luis")));
        dialogo->firmaClick();
        QVERIFY(!dialogo || !dialogo->isVisible());
        QCOMPARE(d->todo(), QStringList());

        // The title and the status line with the signature's date and time.
        const auto almacen = registro();
        Registro r(*almacen);
        const TFirma hecha = FirmasDe(r, ContenidoDe(ruta)).firmas.value(0);
        const QString quien = MensajesFirmas::SignificadoNombre.arg(MensajesFirmas::RealizadoPor, QStringLiteral("Luis Gómez"),
                                                                    hecha.fechaHora());
        QCOMPARE(m->firmas(), MensajesFirmas::PanelFirmado.arg(quien));
        QVERIFY2(m->estudioActual()->windowTitle().endsWith(MensajesFirmas::TituloFirmado.arg(quien)),
                 qPrintable(m->estudioActual()->windowTitle()));
        // The results window carries the block its pages carry, with the record's head as of
        // now: another workstation's entry since the signature moved it.
        TEntradaNueva otra;
        otra.accion = Accion::Impresion;
        almacen->anexa({otra});
        m->mnudunetClick();
        auto *resultados = qobject_cast<VentanaResultados *>(m->areaMdi()->activeSubWindow()->widget());
        QVERIFY(resultados);
        QCOMPARE(resultados->bloqueFirmas(), LineasBloqueFirmas(FirmasDe(r, ContenidoDe(ruta))));
        QVERIFY(resultados->bloqueFirmas().value(0).startsWith(TextoFirma(hecha)));
        m->mnuinformeClick();
        auto *informe = qobject_cast<VentanaInforme *>(m->areaMdi()->activeSubWindow()->widget());
        QVERIFY(informe);
        const QStringList lineas = informe->lineas();
        QCOMPARE(lineas.mid(lineas.size() - 4, 2).front(), MensajesFirmas::Titulo);
        QVERIFY2(lineas.at(lineas.size() - 3).startsWith(MensajesFirmas::RealizadoPor + QStringLiteral(": Luis Gómez (luis), ")),
                 qPrintable(lineas.join(QLatin1Char('\n'))));
        QCOMPARE(lineas.at(lineas.size() - 2), MensajesFirmas::Codigo.arg(Sha256(ContenidoDe(ruta)).left(12)));
        QVERIFY2(lineas.back().startsWith(QStringLiteral("Registro ")) && lineas.back().contains(MensajesAncla::Local),
                 qPrintable(lineas.back()));
    }

    // The review from its dialog: the history with its exceptions first, an analyst refused,
    // a reviewer accepted; the "Revisado por" the signing dialog refused before it signs after.
    void revisaDesdeElDialogo()
    {
        preparaCuentas();
        const QString ruta = estudioRegistrado(QStringLiteral("revisar.w07"), QStringLiteral("Valoración por revisar"));
        firma(ruta, Significado::Realizado, "ana");
        m->abreArchivo(ruta);
        const auto firmaRevisado = [&] {
            Hijo<QAction>(m, "mnufirmar")->trigger();
            QPointer<DialogoFirma> dialogo;
            for (DialogoFirma *f : m->findChildren<DialogoFirma *>())
                if (f->isVisible())
                    dialogo = f;
            auto *significado = Hijo<QComboBox>(dialogo, "csignificado");
            significado->setCurrentIndex(significado->findText(MensajesFirmas::RevisadoPor));
            Hijo<QLineEdit>(dialogo, "eusuario")->setText(QStringLiteral("eva"));
            Hijo<QLineEdit>(dialogo, "econtrasena")->setText(ClavesDePrueba::De(QStringLiteral("eva")));
            dialogo->firmaClick();
            const QString mensaje = dialogo ? dialogo->mensaje() : QString();
            if (dialogo)
                dialogo->reject();
            return mensaje;
        };
        QVERIFY2(firmaRevisado().startsWith(MensajesFirmas::SinRevision.section(QLatin1Char('('), 0, 0)), "no review yet");

        Hijo<QAction>(m, "mnurevisar")->trigger();
        QPointer<DialogoRevision> dialogo = m->findChild<DialogoRevision *>();
        QVERIFY(dialogo && dialogo->isVisible());
        // The incorporation is an exception: it comes first; the signature after it.
        const QStringList filas = dialogo->filas();
        QCOMPARE(filas.size(), 2);
        QCOMPARE(filas[0].split(QLatin1Char('\t')).first(), PalabrasRegistro::Incorporacion);
        const QStringList firma = filas[1].split(QLatin1Char('\t'));
        QCOMPARE(firma.first(), QString());
        QCOMPARE(firma.value(5), PalabrasRegistro::Firma);
        auto *usuario = Hijo<QLineEdit>(dialogo, "eusuario");
        auto *contrasena = Hijo<QLineEdit>(dialogo, "econtrasena");
        usuario->setText(QStringLiteral("ana"));
        contrasena->setText(ClavesDePrueba::De(QStringLiteral("ana")));
        dialogo->revisaClick();
        QCOMPARE(dialogo->mensaje(), MensajeConPunto(MensajesRevision::SinRol.arg(QStringLiteral("ana"))));
        QCOMPARE(contrasena->text(), QString());
        usuario->setText(QStringLiteral("eva"));
        contrasena->setText(ClavesDePrueba::De(QStringLiteral("eva")));
        dialogo->revisaClick();
        QVERIFY(!dialogo || !dialogo->isVisible());
        QCOMPARE(d->todo(), QStringList());
        QVERIFY2(historial(ruta).value(1).contains(QLatin1Char('\t') + PalabrasRegistro::RevisionHistorial + QLatin1Char('\t')),
                 qPrintable(historial(ruta).value(1)));
        QVERIFY(firmaRevisado().startsWith(MensajesFirmas::Firmado.arg(MensajesFirmas::RevisadoPor)));
        QVERIFY2(m->firmas().contains(QStringLiteral("Eva Ruiz")), qPrintable(m->firmas()));
    }

    // A signed study changed: the warning first, then the reason it cannot go without;
    // the new state carries no signature and the history keeps the old ones.
    void cambiaUnEstudioFirmado()
    {
        preparaCuentas();
        const QString ruta = estudioRegistrado(QStringLiteral("firmado.w07"), QStringLiteral("Valoración revisada"));
        firma(ruta, Significado::Realizado, "ana");
        revisa(ruta, "eva");
        firma(ruta, Significado::Revisado, "eva");
        m->abreArchivo(ruta);
        QVERIFY2(m->firmas().contains(QStringLiteral("Eva Ruiz")), qPrintable(m->firmas()));

        Estudio f = m->estudioActual();
        teclea(f, 2, 1, QStringLiteral("97.25"));
        QCOMPARE(m->firmas(), MensajesFirmas::SeAnularan);
        QCOMPARE(m->estudioActual()->windowTitle(), ruta);

        // No reason (the dialog itself takes none; the record refuses one all the same):
        // refused, nothing written, the signatures stand.
        d->motivos.enqueue(QString());
        m->ejecuta([this] { m->FileSave(); });
        QCOMPARE(d->todo(), (QStringList{MensajesFirmas::SeAnularan, MensajeConPunto(MensajesFirmas::MotivoObligatorio)}));
        QCOMPARE(m->estado(), QStringLiteral("Modificado"));
        QVERIFY(AbreW07(ruta).stgdatos.celda(2, 1) != QStringLiteral("97.25"));

        d->motivos.enqueue(QStringLiteral("Error de transcripción"));
        QVERIFY(m->FileSave());
        QCOMPARE(d->todo(), QStringList{MensajesFirmas::SeAnularan});
        QCOMPARE(d->motivosObligatorios, (QList<bool>{true, true}));
        QCOMPARE(AbreW07(ruta).stgdatos.celda(2, 1), QStringLiteral("97.25"));
        QCOMPARE(m->firmas(), QString());
        QCOMPARE(m->estudioActual()->windowTitle(), ruta);
        m->mnuinformeClick();
        auto *informe = qobject_cast<VentanaInforme *>(m->areaMdi()->activeSubWindow()->widget());
        QVERIFY(informe && !informe->lineas().contains(MensajesFirmas::Titulo));

        // The history: both signatures, now annulled, and the change with its reason.
        const QStringList lineas = historial(ruta);
        QCOMPARE(lineas.filter(QLatin1Char('\t') + MensajesFirmas::FirmaAnulada + QLatin1Char('\t')).size(), 2);
        QVERIFY2(!lineas.filter(QStringLiteral("\tError de transcripción")).isEmpty(), qPrintable(lineas.join(QLatin1Char('\n'))));
    }

    // The users dialog on a record of its own: the first administrator, then an account
    // created and locked; a wrong administrator's password keeps the door shut.
    void usuariosDesdeElDialogo()
    {
        m->fijaDireccionRegistro(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("usuarios.sqlite")));
        Hijo<QAction>(m, "mnuusuarios")->trigger();
        QPointer<DialogoUsuarios> dialogo = m->findChild<DialogoUsuarios *>();
        QVERIFY(dialogo && dialogo->isVisible());
        const auto teclea = [&](const char *campo, const QString &texto) {
            Hijo<QLineEdit>(dialogo, campo)->setText(texto);
        };
        teclea("eadmin", QStringLiteral("admin"));
        teclea("eadminnombre", QStringLiteral("Administración"));
        teclea("eadminclave", ClavesDePrueba::Administrador);
        teclea("eadminrepite", QStringLiteral("Torre-Negra-75"));
        dialogo->entraClick();
        QCOMPARE(dialogo->mensaje(), MensajesCuentas::NoCoinciden);
        QVERIFY(!dialogo->dentro());
        teclea("eadminclave", ClavesDePrueba::Administrador);
        teclea("eadminrepite", ClavesDePrueba::Administrador);
        dialogo->entraClick();
        QVERIFY2(dialogo->dentro(), qPrintable(dialogo->mensaje()));
        // Tab goes through the account's box as it is laid out: the roles before the passwords.
        QStringList orden;
        for (QWidget *w = Hijo<QLineEdit>(dialogo, "eid"); orden.size() < 9; w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
                orden << w->objectName();
        QCOMPARE(orden, (QStringList{"eid", "enombre", "xanalista", "xrevisor", "xaprobador", "xadministrador", "eclave",
                                     "erepite", "botonCrear"}));

        teclea("eid", QStringLiteral("ana"));
        teclea("enombre", QStringLiteral("Ana Pérez"));
        Hijo<QCheckBox>(dialogo, "xanalista")->setChecked(true);
        teclea("eclave", ClavesDePrueba::Inicial);
        teclea("erepite", ClavesDePrueba::Inicial);
        dialogo->creaClick();
        QCOMPARE(dialogo->mensaje(), MensajesCuentas::Creada.arg(QStringLiteral("ana"), QStringLiteral("Ana Pérez"),
                                                                  MensajesCuentas::RolAnalista));
        dialogo->elige(QStringLiteral("ana"));
        dialogo->bloqueaClick();
        QCOMPARE(dialogo->mensaje(), MensajesCuentas::HechoBloqueo.arg(QStringLiteral("ana")));
        QCOMPARE(dialogo->filas().value(1), QStringLiteral("ana\tAna Pérez\tanalista\t") + MensajesCuentas::EstadoBloqueada
                                                + QStringLiteral(", ") + MensajesCuentas::EstadoVencida);
        // The lock is an event the administrator sees above the list.
        QCOMPARE(dialogo->sucesos().size(), 1);
        QVERIFY2(dialogo->sucesos().value(0).startsWith(QStringLiteral("ana: bloqueada desde ")), qPrintable(dialogo->sucesos().join('|')));
        QVERIFY(dialogo->sucesos().value(0).endsWith(QStringLiteral(" por «admin»")));
        // Given up only when the question is answered yes.
        dialogo->bajaClick();
        QCOMPARE(d->todo().size(), 1);
        QVERIFY(dialogo->filas().value(1).contains(MensajesCuentas::EstadoBloqueada));
        dialogo->reject();

        Hijo<QAction>(m, "mnuusuarios")->trigger();
        QPointer<DialogoUsuarios> otro;
        for (DialogoUsuarios *u : m->findChildren<DialogoUsuarios *>())
            if (u != dialogo)
                otro = u;
        QVERIFY(otro);
        Hijo<QLineEdit>(otro, "eadmin")->setText(QStringLiteral("admin"));
        Hijo<QLineEdit>(otro, "eadminclave")->setText(QStringLiteral("equivocada"));
        otro->entraClick();
        QCOMPARE(otro->mensaje(), MensajeConPunto(MensajesCuentas::Incorrecta.arg(QStringLiteral("admin")).arg(2)));
        QVERIFY(!otro->dentro());
        QCOMPARE(Hijo<QLineEdit>(otro, "eadminclave")->text(), QString());
    }

    // An address where no record is (mistyped): the configuration window and its "Probar"
    // say so in one line and make none; the history asks nothing of it either.
    void configuracionSinRegistro()
    {
        const QString falta = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("falta/MISTYPED.sqlite"));
        const QString mensaje = MensajesRegistro::NoExiste.arg(LeeDireccionRegistro(falta).mostrada());
        m->fijaDireccionRegistro(falta);
        Hijo<QAction>(m, "mnuconfregistro")->trigger();
        auto *v = m->findChild<VentanaConfiguracionRegistro *>();
        QVERIFY(v);
        QCOMPARE(v->estado(), mensaje);
        Hijo<QLineEdit>(v, "edireccion")->setText(falta);
        Hijo<QPushButton>(v, "botonProbar")->click();
        QCOMPARE(d->todo(), QStringList{falta + QStringLiteral(": ") + mensaje});
        QVERIFY(!QDir(dir.filePath(QStringLiteral("falta"))).exists());
        QVERIFY(!Hijo<QLabel>(m, "panelRegistro")->isVisibleTo(m));
        m->fijaDireccionRegistro({});
    }

    // "Usar esta dirección" moves the record in use: an entry in the record left and in the
    // one taken. Under the laboratory's lock the window shows its address and offers no
    // other.
    void configuracionCambiaOBloqueada()
    {
        const QByteArray entorno = qgetenv("ESTABILIDAD_REGISTRO");
        qunsetenv("ESTABILIDAD_REGISTRO");
        const QString a = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("cambio-a.sqlite"));
        const QString b = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("cambio-b.sqlite"));
        TEntradaNueva impresion;
        impresion.accion = Accion::Impresion;
        for (const QString &r : {a, b})
            AbreAlmacen(LeeDireccionRegistro(r), Apertura::CreaSiFalta)->anexa({impresion});
        QSettings().setValue(ClaveDireccionRegistro, a);
        Hijo<QAction>(m, "mnuconfregistro")->trigger();
        auto *v = m->findChild<VentanaConfiguracionRegistro *>();
        QVERIFY(v);
        Hijo<QLineEdit>(v, "edireccion")->setText(b);
        Hijo<QPushButton>(v, "botonUsar")->click();
        QCOMPARE(d->todo(), QStringList());
        QCOMPARE(EligeDireccion({}).texto, b);
        for (const QString &r : {a, b}) {
            const QList<TEntrada> cambios =
                AbreAlmacen(LeeDireccionRegistro(r), Apertura::Existente)->entradasDeAccion(Accion::CambioDireccion);
            QCOMPARE(cambios.size(), 1);
            const QJsonObject detalles = QJsonDocument::fromJson(cambios.front().detalles.toUtf8()).object();
            QCOMPARE((QStringList{detalles.value("desde").toString(), detalles.value("hacia").toString()}), (QStringList{a, b}));
        }

        const QTemporaryDir sistema;
        for (const QSettings::Format formato : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(formato, QSettings::SystemScope, sistema.path());
        {
            QSettings laboratorio(QSettings::SystemScope, QCoreApplication::organizationName(),
                                  QCoreApplication::applicationName());
            laboratorio.setValue(ClaveDireccionRegistro, a);
            laboratorio.setValue(ClaveBloqueoRegistro, true);
        }
        m->fijaDireccionRegistro({}); // the record opened anew
        Hijo<QAction>(m, "mnuconfregistro")->trigger();
        VentanaConfiguracionRegistro *bloqueada = nullptr;
        for (auto *w : m->findChildren<VentanaConfiguracionRegistro *>())
            if (w != v)
                bloqueada = w;
        QVERIFY(bloqueada);
        QCOMPARE(Hijo<QLabel>(bloqueada, "Lenuso")->text(), a);
        QVERIFY2(Hijo<QLabel>(bloqueada, "Lorigen")->text().contains(QStringLiteral("del laboratorio")),
                 qPrintable(Hijo<QLabel>(bloqueada, "Lorigen")->text()));
        QVERIFY2(Hijo<QLabel>(bloqueada, "Lorigen")->text().contains(b), qPrintable(Hijo<QLabel>(bloqueada, "Lorigen")->text()));
        QVERIFY(!Hijo<QPushButton>(bloqueada, "botonUsar")->isEnabled());
        QVERIFY(!Hijo<QPushButton>(bloqueada, "botonPredeterminado")->isEnabled());
        QVERIFY(Hijo<QPushButton>(bloqueada, "botonProbar")->isEnabled());

        QFile::remove(QSettings(QSettings::SystemScope, QCoreApplication::organizationName(),
                                QCoreApplication::applicationName())
                          .fileName());
        QSettings().remove(ClaveDireccionRegistro);
        qputenv("ESTABILIDAD_REGISTRO", entorno);
        m->fijaDireccionRegistro({});
    }

    // Moving to a PostgreSQL record: the server takes the entry from any member, as the
    // session's login, and the record left has its own.
    void configuracionCambiaAPostgres()
    {
        bool omite = false;
        const QString sinPg = pg_.prepara(omite);
        if (!sinPg.isEmpty()) {
            if (omite)
                QSKIP(qPrintable(sinPg));
            QFAIL(qPrintable(sinPg));
        }
        const QByteArray entorno = qgetenv("ESTABILIDAD_REGISTRO");
        qunsetenv("ESTABILIDAD_REGISTRO");
        const QString a = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("hacia-pg.sqlite"));
        const QString b = pg_.nuevoRegistro(QStringLiteral("ventanas"));
        TEntradaNueva impresion;
        impresion.accion = Accion::Impresion;
        AbreAlmacen(LeeDireccionRegistro(a), Apertura::CreaSiFalta)->anexa({impresion});
        QSettings().setValue(ClaveDireccionRegistro, a);
        const QList<VentanaConfiguracionRegistro *> antes = m->findChildren<VentanaConfiguracionRegistro *>();
        Hijo<QAction>(m, "mnuconfregistro")->trigger();
        VentanaConfiguracionRegistro *v = nullptr;
        for (auto *w : m->findChildren<VentanaConfiguracionRegistro *>())
            if (!antes.contains(w))
                v = w;
        QVERIFY(v);
        Hijo<QLineEdit>(v, "edireccion")->setText(b);
        Hijo<QPushButton>(v, "botonUsar")->click();
        QCOMPARE(d->todo(), QStringList());
        for (const QString &r : {a, b}) {
            const QList<TEntrada> cambios =
                AbreAlmacen(LeeDireccionRegistro(r), Apertura::Existente)->entradasDeAccion(Accion::CambioDireccion);
            QCOMPARE(cambios.size(), 1);
            const QJsonObject detalles = QJsonDocument::fromJson(cambios.front().detalles.toUtf8()).object();
            QCOMPARE((QStringList{detalles.value("desde").toString(), detalles.value("hacia").toString()}), (QStringList{a, b}));
            if (r == b)
                QCOMPARE(cambios.front().usuario, QStringLiteral("puesto"));
        }
        v->close();
        QSettings().remove(ClaveDireccionRegistro);
        qputenv("ESTABILIDAD_REGISTRO", entorno);
        m->fijaDireccionRegistro({});
    }

    // A record cut short behind the window's back: the window still reads it, says why in
    // the status line, and refuses the save with that line; the file stays as it was.
    void registroRecortadoNoGuarda()
    {
        const QString ruta = dir.filePath(QStringLiteral("recortado.sqlite"));
        const TDireccionRegistro donde = LeeDireccionRegistro(QStringLiteral("sqlite:") + ruta);
        TAnclaRegistro conocido;
        {
            const auto almacen = AbreAlmacen(donde, Apertura::CreaSiFalta);
            TEntradaNueva impresion;
            impresion.accion = Accion::Impresion;
            almacen->anexa({impresion, impresion});
            conocido = AnclaDe(*almacen);
        }
        {
            QSqlDatabase b = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("recorta"));
            b.setDatabaseName(ruta);
            QVERIFY(b.open());
            QSqlQuery q(b);
            QVERIFY(q.exec(QStringLiteral("DROP TRIGGER entradas_sin_delete")));
            QVERIFY(q.exec(QStringLiteral("DELETE FROM entradas WHERE secuencia = 3")));
            b.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("recorta"));
        const QString rechazo = MensajesAncla::Rechazo.arg(
            donde.mostrada(), MensajesAncla::CausaCorto.arg(conocido.identidad).arg(2).arg(3).arg(conocido.huella.left(CifrasCabeza)));

        const QString estudio = dir.filePath(QStringLiteral("recortado.w07"));
        QVERIFY(QFile::copy(Trabajado, estudio));
        QVERIFY(QFile::setPermissions(estudio, QFile::ReadOwner | QFile::WriteOwner));
        m->fijaDireccionRegistro(QStringLiteral("sqlite:") + ruta);
        m->abreArchivo(estudio);
        QVERIFY(Hijo<QLabel>(m, "panelRegistro")->isVisibleTo(m));
        QCOMPARE(Hijo<QLabel>(m, "panelRegistro")->toolTip(), rechazo);
        Estudio f = m->estudioActual();
        escribe(f.emetodo, QStringLiteral("Otro método"));
        m->ejecuta([this] { m->FileSave(); });
        QCOMPARE(d->todo(), QStringList{MensajesRegistro::GuardadoRechazado.arg(rechazo)});
        QCOMPARE(ContenidoDe(estudio), ContenidoDe(Trabajado));
        QCOMPARE(m->estado(), QStringLiteral("Modificado"));
        m->fijaDireccionRegistro({});
    }

    void registroInservibleNoPierdeNada()
    {
        // Not a record: a text file at its address, left as it was.
        const QString ruta = dir.filePath(QStringLiteral("otro.w07"));
        QVERIFY(QFile::copy(Trabajado, ruta));
        QVERIFY(QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner));
        const QString texto = dir.filePath(QStringLiteral("notas.txt"));
        {
            QFile t(texto);
            QVERIFY(t.open(QIODevice::WriteOnly));
            t.write("notas del laboratorio\n");
        }
        m->fijaDireccionRegistro(QStringLiteral("sqlite:") + texto);
        m->abreArchivo(ruta);
        Estudio f = m->estudioActual();
        escribe(f.emetodo, QStringLiteral("Otro método"));
        m->ejecuta([this] { m->FileSave(); });
        const QStringList mensajes = d->todo();
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes.front().startsWith(MensajesRegistro::GuardadoRechazado.arg(QString()).trimmed()),
                 qPrintable(mensajes.front()));
        QVERIFY2(mensajes.front().contains(texto), qPrintable(mensajes.front()));
        QCOMPARE(m->estado(), QStringLiteral("Modificado"));
        QCOMPARE(f.emetodo->text(), QStringLiteral("Otro método"));
        QCOMPARE(ContenidoDe(ruta), ContenidoDe(Trabajado));
        QCOMPARE(ContenidoDe(texto), QByteArray("notas del laboratorio\n"));
        QVERIFY(Hijo<QLabel>(m, "panelRegistro")->isVisibleTo(m));

        // The study still computes; a usable record brings the save back.
        const int hijas = int(m->areaMdi()->subWindowList().size());
        Hijo<QAction>(m, "mnudunet")->trigger();
        QCOMPARE(d->todo(), QStringList());
        QCOMPARE(m->areaMdi()->subWindowList().size(), hijas + 1);
        m->fijaDireccionRegistro({});
        QVERIFY(m->FileSave());
        QCOMPARE(AbreW07(ruta).emetodo, QStringLiteral("Otro método"));
        QVERIFY(!Hijo<QLabel>(m, "panelRegistro")->isVisibleTo(m));
    }
};

ESTABILIDAD_PRUEBA_VENTANAS(TstVentanas)
#include "tst_ventanas.moc"
