// Accounts, signing and the signed study's outputs with the program run whole on an
// SQLite record: each mode's lines and status in order, passwords only on standard
// input and never echoed, the signatures on the report, the JSON, --verificar and the
// results page, none on a changed file, and an unsigned study's report and pages the
// same with a record as without any.
#include "Ejecucion.h"
#include "LecturaPdf.h"
#include "Prueba.h"
#include "core/files/ArchivoW07.h"
#include "ClavesDePrueba.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/registro/Contrasenas.h"
#include "core/registro/Criterios.h"
#include "core/registro/Cuentas.h"
#include "core/registro/Entrada.h"
#include "core/registro/Firmas.h"
#include "core/registro/Revision.h"
#include "core/comun/TextosRegistro.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
// Runs the built program as a separate process and judges it by its status, its two streams and
// the PDFs it writes. The rows of pasos build one record step by step, and the cases after it read
// the accounts, signatures and entries those rows left, so they depend on running in the order
// declared. Runs without a record give the baseline that signed or recorded output is compared
// with. The case with three signatures makes a record of its own, leaving the shared one with two.
const QString Programa = QStringLiteral(PROGRAMA);
// Copied before use, so no step signs or writes the example itself.
const QString Trabajado = QStringLiteral(EXAMPLES_DIR "/ejemplo-trabajado.w07");
// Every password the rows of pasos type. Each step looks for all of them in its output, so a
// password used in a new row must be added here or its echo would go unnoticed.
const QStringList Contrasenas{"Torre-Negra-57", "Cielo-Claro-35", "Monte-Frio-48", "Sierra-Baja-19", "Viento-Sur-42"};

// Its output and error stream as written.
using Resultado = TEjecucion;

// The program with the record at registro (none: no record configured) and a data
// folder of its own; entrada on its standard input.
Resultado ejecuta(const QStringList &argumentos, const QString &registro, const QString &datos,
                  const QByteArray &entrada = {})
{
    QProcessEnvironment e = EntornoAislado(registro, datos);
    // Lets the program draw its pages on a machine with no display.
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return Ejecuta(Programa, argumentos, e, entrada, 120000);
}
} // namespace

class TstFirmar : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The signed study's path, the shared record's address, the data folder used with it, and a
    // separate folder for the runs that have no record, so that the baseline takes nothing from
    // the others.
    QString a_, registro_, datos_, sinRegistro_;

    // Runs on the shared record. Baseline runs call ejecuta directly with an empty address.
    Resultado con(const QStringList &argumentos, const QByteArray &entrada = {})
    {
        return ejecuta(argumentos, registro_, datos_, entrada);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        a_ = dir_.filePath(QStringLiteral("a.w07"));
        QVERIFY(QFile::copy(Trabajado, a_));
        // Only the address is fixed here. The file must not exist yet, because the first row of
        // pasos expects the program to say so.
        registro_ = QStringLiteral("sqlite:") + dir_.filePath(QStringLiteral("registro.sqlite"));
        datos_ = dir_.filePath(QStringLiteral("datos"));
        sinRegistro_ = dir_.filePath(QStringLiteral("sin-registro"));
    }

    // In order, on one record: accounts made, the study recorded and signed; each
    // mode's status and its first lines ("a" stands for the file's path).
    void pasos_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QByteArray>("entrada");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QStringList>("salida");
        QTest::addColumn<QString>("error");
        // Asking for the accounts must not create the record. In the expected texts {r} stands for
        // its address and {a} for the study's path.
        QTest::newRow("sin registro") << QStringList{"--usuarios"} << QByteArray() << 1 << QStringList{}
                                      << MensajesRegistro::NoExiste.arg("«{r}»");
        QTest::newRow("primera cuenta, no de administrador")
            << QStringList{"--usuario-alta", "ana", "--nombre", "Ana Pérez", "--rol", "analista"}
            << QByteArray("Cielo-Claro-35\n") << 1 << QStringList{} << MensajesCuentas::PrimeraAdministrador;
        // The first account needs no --como, as there is no administrator to name yet, and its one
        // line of input is its own password.
        QTest::newRow("primer administrador")
            << QStringList{"--usuario-alta", "admin", "--nombre", "Administración", "--rol", "administrador"}
            << QByteArray("Torre-Negra-57\n") << 0
            << QStringList{MensajesCuentas::Creada.arg("admin", "Administración", "administrador")} << "";
        QTest::newRow("cuenta sin la contraseña del administrador")
            << QStringList{"--usuario-alta", "ana", "--nombre", "Ana Pérez", "--rol", "analista", "--como", "admin"}
            << QByteArray() << 1 << QStringList{} << MensajesCuentas::FaltaContrasena;
        // Two lines are read in order: the administrator's password, then the initial one of the
        // new account.
        QTest::newRow("analista")
            << QStringList{"--usuario-alta", "ana", "--nombre", "Ana Pérez", "--rol", "analista", "--como", "admin"}
            << QByteArray("Torre-Negra-57\nCielo-Claro-35\n") << 0
            << QStringList{MensajesCuentas::Creada.arg("ana", "Ana Pérez", "analista")} << "";
        // Eva holds both roles on purpose: when she is later refused an approval, the cause can
        // only be that she reviewed, not that she lacks the role.
        QTest::newRow("revisora")
            << QStringList{"--usuario-alta", "eva", "--nombre", "Eva Ruiz", "--rol", "revisor,aprobador", "--como", "admin"}
            << QByteArray("Torre-Negra-57\nSierra-Baja-19\n") << 0
            << QStringList{MensajesCuentas::Creada.arg("eva", "Eva Ruiz", "revisor, aprobador")} << "";
        QTest::newRow("no registrado") << QStringList{"--firmar", "a", "--usuario", "ana", "--significado", "realizado"}
                                       << QByteArray("Cielo-Claro-35\n") << 1 << QStringList{}
                                       << MensajesFirmas::NoRegistrado.arg("{a}");
        QTest::newRow("registrar") << QStringList{"--registrar", "a"} << QByteArray() << 0
                                   << QStringList{"a: incorporado"} << "";
        // Her initial password and a new one are given, but the signature is refused for its
        // order. The change does not take effect either, since the same two lines are accepted
        // again further down.
        QTest::newRow("revisado antes de realizado")
            << QStringList{"--firmar", "a", "--usuario", "eva", "--significado", "revisado"}
            << QByteArray("Sierra-Baja-19\nViento-Sur-42\n") << 1 << QStringList{}
            << MensajesFirmas::Orden.arg("Realizado por");
        // A wrong password before the right one: 2 attempts are left, and the next row succeeds.
        QTest::newRow("contraseña incorrecta")
            << QStringList{"--firmar", "a", "--usuario", "ana", "--significado", "realizado"}
            << QByteArray("Monte-Frio-48\n") << 1 << QStringList{} << MensajesCuentas::Incorrecta.arg("ana").arg(2);
        // A success that still writes to the error stream: the notice about the provisional
        // password goes there with status 0, leaving the output to the signature and the record.
        // From here on Ana's password is the second line.
        QTest::newRow("realizado, con la contraseña nueva")
            << QStringList{"--firmar", "a", "--usuario", "ana", "--significado", "realizado"}
            << QByteArray("Cielo-Claro-35\nMonte-Frio-48\n") << 0
            << QStringList{"a: Realizado por: Ana Pérez (ana), ", "a: Registro "}
            << MensajeConPunto(MensajesCuentas::Provisional.arg("ana"));
        // The 5 is the number of the incorporation's entry. It depends on what the rows above
        // wrote, so a row added before "registrar" that leaves an entry changes it.
        QTest::newRow("revisado antes de revisar el historial")
            << QStringList{"--firmar", "a", "--usuario", "eva", "--significado", "revisado"}
            << QByteArray("Sierra-Baja-19\nViento-Sur-42\n") << 1 << QStringList{}
            << MensajesFirmas::SinRevision.arg(5).arg("Revisado por"); // the incorporation
        QTest::newRow("revisión por una analista")
            << QStringList{"--revisar-historial", "a", "--usuario", "ana"} << QByteArray("Monte-Frio-48\n") << 1
            << QStringList{} << MensajesRevision::SinRol.arg("ana");
        // The first of Eva's runs to succeed, so it is the one that changes her password; the rows
        // below give only the new one.
        QTest::newRow("revisión del historial")
            << QStringList{"--revisar-historial", "a", "--usuario", "eva"} << QByteArray("Sierra-Baja-19\nViento-Sur-42\n") << 0
            << QStringList{"a: Historial revisado por: Eva Ruiz (eva), ", "a: Registro "}
            << MensajeConPunto(MensajesCuentas::Provisional.arg("eva"));
        // Status 2 is a wrong use of the command line, 1 a refusal by the record. With empty input
        // this also shows that the meaning is checked before a password is asked for.
        QTest::newRow("significado desconocido")
            << QStringList{"--firmar", "a", "--usuario", "eva", "--significado", "visto"} << QByteArray() << 2
            << QStringList{} << MensajeConPunto(MensajesFirmas::SignificadoInvalido.arg("visto"));
        QTest::newRow("revisado") << QStringList{"--firmar", "a", "--usuario", "eva", "--significado", "revisado"}
                                  << QByteArray("Viento-Sur-42\n") << 0
                                  << QStringList{"a: Revisado por: Eva Ruiz (eva), ", "a: Registro "} << "";
        QTest::newRow("aprobado por quien revisó")
            << QStringList{"--firmar", "a", "--usuario", "eva", "--significado", "aprobado"}
            << QByteArray("Viento-Sur-42\n") << 1 << QStringList{}
            << MensajesFirmas::MismaPersona.arg("eva", "Revisado por", "Aprobado por");
        // The signatures come first and the review of the history after them, although it was made
        // before Eva signed.
        QTest::newRow("verificar") << QStringList{"--verificar", "a"} << QByteArray() << 0
                                   << QStringList{"a: registrado (", "a: Realizado por: Ana Pérez (ana), ",
                                                  "a: Revisado por: Eva Ruiz (eva), ",
                                                  "a: Historial revisado por: Eva Ruiz (eva), ", "Registro "}
                                   << "";
        // The list joins roles with a bare comma, as --rol takes them, while the message of a new
        // account puts a blank after it.
        QTest::newRow("usuarios") << QStringList{"--usuarios"} << QByteArray() << 0
                                  << QStringList{MensajesCuentas::CabeceraUsuarios,
                                                 "admin\tAdministración\tadministrador\tactiva",
                                                 "ana\tAna Pérez\tanalista\tactiva", "eva\tEva Ruiz\trevisor,aprobador\tactiva"}
                                  << "";
        QTest::newRow("verificar el registro") << QStringList{"--verificar-registro"} << QByteArray() << 0
                                               << QStringList{"Registro íntegro: ", "Registro "} << "";
    }
    void pasos()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QByteArray, entrada);
        QFETCH(int, estado);
        QFETCH(QStringList, salida);
        QFETCH(QString, error);
        // Only an argument that is exactly "a" becomes the path; "ana" and "admin" stay as they
        // are.
        for (QString &a : argumentos)
            if (a == QLatin1String("a"))
                a = a_;
        const Resultado r = con(argumentos, entrada);
        const QString errores = QString::fromUtf8(r.errores);
        QVERIFY2(r.estado == estado, qPrintable(errores));
        const QStringList lineas = r.lineas();
        // The count is compared first, so the loop below cannot read past the lines there are.
        QCOMPARE(lineas.size(), salida.size());
        // Compared by their beginning, because times and hashes that change with each run follow.
        // The replacement acts on every "a:" in the expected text, so a new line should hold it
        // only where the path goes.
        for (int i = 0; i < salida.size(); ++i)
            QVERIFY2(lineas[i].startsWith(QString(salida[i]).replace(QLatin1String("a:"), a_ + QLatin1Char(':'))),
                     qPrintable(lineas[i]));
        // The error stream is compared whole: a row that expects nothing there fails on any
        // warning.
        QCOMPARE(errores.trimmed(),
                 QString(error).replace(QLatin1String("{a}"), a_).replace(QLatin1String("{r}"), registro_));
        for (const QString &c : Contrasenas)
            QVERIFY(!r.salida.contains(c.toUtf8()) && !r.errores.contains(c.toUtf8()));
    }

    // The signed study: the report ends with its block, the JSON has its signatures; both
    // name the record, local, and its head.
    void salidasDelEstudioFirmado()
    {
        const Resultado sinRegistro = ejecuta({"--informe", a_}, {}, sinRegistro_);
        const Resultado informe = con({"--informe", a_});
        QCOMPARE(informe.estado, 0);
        // The signed report is the unsigned one with a block added at its end; nothing before the
        // block may move.
        QVERIFY(informe.salida.startsWith(sinRegistro.salida));
        const QStringList bloque = QString::fromUtf8(informe.salida.mid(sinRegistro.salida.size())).split('\n');
        // Seven parts: the empty line before the title, the title, two signatures, the code, the
        // record's line, and the empty part after the last line break.
        QCOMPARE(bloque.size(), 7);
        QCOMPARE(bloque[0], QString());
        QCOMPARE(bloque[1], MensajesFirmas::Titulo);
        QVERIFY(bloque[2].startsWith("Realizado por: Ana Pérez (ana), "));
        QVERIFY(bloque[3].startsWith("Revisado por: Eva Ruiz (eva), "));
        // The code is the first 12 hexadecimal digits of the SHA-256 of the file's bytes, so
        // anyone holding the file can work it out again.
        QCOMPARE(bloque[4], MensajesFirmas::Codigo.arg(Sha256(ContenidoDe(a_)).left(12)));
        // The first group is the repeated part of the identity, so the entry's number is the
        // second, read below to compare it with the JSON.
        static const QRegularExpression ancla(
            QStringLiteral("^Registro [0-9a-f]{4}(-[0-9a-f]{4}){3} \\(registro local\\); última entrada: (\\d+), huella [0-9a-f]{16}$"));
        QVERIFY2(ancla.match(bloque[5]).hasMatch(), qPrintable(bloque[5]));

        const Resultado json = con({"--json", a_});
        QCOMPARE(json.estado, 0);
        const QJsonObject o = QJsonDocument::fromJson(json.salida).array().at(0).toObject();
        const QJsonArray firmas = o.value("firmas").toArray();
        QCOMPARE(firmas.size(), 2);
        QCOMPARE(firmas[1].toObject().value("usuario").toString(), QStringLiteral("eva"));
        QCOMPARE(firmas[1].toObject().value("significado").toString(), QStringLiteral("revisado"));
        QCOMPARE(o.value("codigo_verificacion").toString(), Sha256(ContenidoDe(a_)).left(12));
        const QJsonObject registro = o.value("registro").toObject();
        QVERIFY(registro.value("local").toBool());
        // Two separate runs name the same last entry, which holds only because neither the report
        // nor the JSON adds one to the record.
        QCOMPARE(registro.value("ultima_entrada").toInteger(), ancla.match(bloque[5]).captured(2).toLongLong());
        QVERIFY(bloque[5].contains(registro.value("identidad").toString() + QStringLiteral(" (registro local)")));
        QVERIFY(bloque[5].endsWith(registro.value("huella_ultima_entrada").toString()));
    }

    // The signed study's report, results page and dossier name the record, local, and its
    // head as it is when each is made: on the report's block, the page's signature block
    // and every page of the dossier. A PDF is an issue of the study, an entry of the record:
    // the next output names the head one entry on.
    void registroEnLasSalidas()
    {
        // Opens the record anew and closes it on return, so each call sees what the program wrote
        // in between and nothing holds it open while the program runs.
        const auto cabeza = [&] {
            const auto almacen = AbreAlmacen(LeeDireccionRegistro(registro_), Apertura::Existente, nullptr);
            return AnclaDe(*almacen);
        };
        const TAnclaRegistro ancla = cabeza();
        QVERIFY(ancla.local);
        const Resultado informe = con({"--informe", a_});
        QCOMPARE(informe.estado, 0);
        QVERIFY(informe.lineas().contains(TextoAncla(ancla)));
        QCOMPARE(cabeza(), ancla); // the report is no issue of the record
        const QString pagina = dir_.filePath(QStringLiteral("resultados.pdf"));
        QCOMPARE(con({"--pdf-resultados", pagina, a_}).estado, 0);
        const TAnclaRegistro trasLaPagina = cabeza();
        // The page shows the head from before its own entry. If the head is entry n, the page
        // names n, the record then stands at n + 1, and the dossier made next names n + 1.
        QCOMPARE(trasLaPagina.secuencia, ancla.secuencia + 1);
        const QString expediente = dir_.filePath(QStringLiteral("expediente.pdf"));
        QCOMPARE(con({"--expediente", expediente, a_}).estado, 0);
        // Runs of blanks and line breaks become one blank, so a text that the page wraps is still
        // found.
        const QString textoPagina = TextoPdf(pagina).simplified();
        const QString textoExpediente = TextoPdf(expediente).simplified();
        // No text at all is taken as the reading tool missing. The checks on the entries above
        // have already been made by then.
        if (textoPagina.isEmpty())
            QSKIP("pdftotext is not installed: the pages were not read");
        QVERIFY2(textoPagina.contains(TextoAncla(ancla)), qPrintable(textoPagina));
        const qsizetype paginas = textoExpediente.count(QRegularExpression(QStringLiteral("Página \\d+ de \\d+")));
        QVERIFY(paginas >= 5);
        // At least once on each page, counted against the page numbers found in the feet.
        QVERIFY2(textoExpediente.count(TextoAncla(trasLaPagina)) >= paginas, qPrintable(textoExpediente));
    }

    // The same numbers in another file's bytes are not the signed state: no signature.
    void archivoCambiadoSinFirmas()
    {
        const QString c = dir_.filePath(QStringLiteral("c.w07"));
        TEstudio e = LeeW07(ContenidoDe(a_));
        // One blank more in the method changes the bytes and no figure. Signatures are found by
        // the bytes, so this file has none.
        e.emetodo += QStringLiteral(" ");
        GuardaW07(e, c);
        const Resultado informe = con({"--informe", c});
        QCOMPARE(informe.estado, 0);
        // The title is looked for as a whole line, with its line break.
        QVERIFY(!informe.salida.contains(MensajesFirmas::Titulo.toUtf8() + '\n'));
        const Resultado verificar = con({"--verificar", c});
        QCOMPARE(verificar.lineas().mid(0, 2), (QStringList{MensajesRegistro::ArchivoNoRegistrado.arg(c),
                                                            MensajesFirmas::ArchivoSinFirmas.arg(c)}));
    }

    // An unsigned study: its report and its pages with a record (recorded or not) are
    // those without any record, byte for byte and pixel for pixel.
    void sinFirmasComoSinRegistro_data()
    {
        QTest::addColumn<bool>("registrado");
        QTest::newRow("no registrado") << false;
        QTest::newRow("registrado, sin firmas") << true;
    }
    void sinFirmasComoSinRegistro()
    {
        QFETCH(bool, registrado);
        const QString b = dir_.filePath(registrado ? QStringLiteral("b1.w07") : QStringLiteral("b0.w07"));
        // One figure differs, 101 or 102, so the two rows never work on the same content and
        // recording one says nothing about the other.
        GuardaW07(EstudioDePrueba({{"100", registrado ? "101" : "102"}, {"98", "99"}, {"95", "96"}}), b);
        if (registrado)
            QCOMPARE(con({"--registrar", b}).estado, 0);
        const Resultado con_ = con({"--informe", b});
        const Resultado sin = ejecuta({"--informe", b}, {}, sinRegistro_);
        QCOMPARE(con_.estado, 0);
        QCOMPARE(con_.salida, sin.salida);
        QCOMPARE(con_.errores, sin.errores);
        // The report was compared byte by byte; the PDFs are compared as drawn grey pages, so that
        // differences in the files which do not show on paper do not count.
        for (const char *modo : {"--pdf-resultados", "--pdf-info", "--pdf-grafica"}) {
            const QString pdfCon = b + QStringLiteral(".con%1.pdf").arg(QLatin1String(modo));
            const QString pdfSin = b + QStringLiteral(".sin%1.pdf").arg(QLatin1String(modo));
            QCOMPARE(con({modo, pdfCon, b}).estado, 0);
            QCOMPARE(ejecuta({modo, pdfSin, b}, {}, sinRegistro_).estado, 0);
            const TPaginaGris paginaCon = PaginaEnGris(pdfCon, 60);
            // A null page means the drawing tool is missing, so there is nothing to compare.
            if (paginaCon.isNull())
                QSKIP("pdftoppm is not installed: the pages were not compared");
            QVERIFY2(paginaCon == PaginaEnGris(pdfSin, 60), modo);
        }
    }

    // The record's history on the command line, on the record the steps above wrote: every
    // entry, or those its filters keep; a date it cannot read is a usage error.
    void historialDelRegistro_data()
    {
        // The filter is passed to the program as it stands. Column numbers count from 0 among the
        // 11 of each row, and an empty text asks only that the field is not empty.
        QTest::addColumn<QStringList>("filtro");
        QTest::addColumn<int>("columna"); // where each row must say what the filter asked; -1: none left
        QTest::addColumn<QString>("texto");
        QTest::newRow("todo") << QStringList{} << 4 << "";
        // A -2 accepts the text anywhere in the row and not in one fixed column.
        QTest::newRow("de una cuenta") << QStringList{"--usuario", "eva"} << -2 << "eva";
        QTest::newRow("una acción") << QStringList{"--accion", "firma"} << 4 << PalabrasRegistro::Firma;
        QTest::newRow("de un estudio") << QStringList{"--estudio", "a.w07"} << 5 << "a.w07";
        // Column 10 is the last one, and a row kept by this filter must have something in it.
        QTest::newRow("excepciones") << QStringList{"--excepciones"} << 10 << "";
        QTest::newRow("desde el futuro") << QStringList{"--desde", "2999-01-01"} << -1 << "";
        QTest::newRow("hasta el pasado") << QStringList{"--hasta", "2000-01-01"} << -1 << "";
    }
    void historialDelRegistro()
    {
        QFETCH(QStringList, filtro);
        QFETCH(int, columna);
        QFETCH(QString, texto);
        const Resultado r = con(QStringList{"--historial-registro"} + filtro);
        QCOMPARE(r.estado, 0);
        const QStringList lineas = r.lineas();
        QCOMPARE(lineas.value(0), MensajesRegistro::CabeceraRegistro);
        // Last, the record it was read from, as a comment.
        QVERIFY2(lineas.back().startsWith(QStringLiteral("# Registro ")), qPrintable(lineas.back()));
        // Two lines are the heading and the closing comment, so this holds in both directions: the
        // filters out of range leave nothing, and each of the others leaves at least one entry.
        QCOMPARE(lineas.size() == 2, columna == -1);
        // Leaves out the heading and the closing comment. With just those two the range is empty
        // and the loop does not run.
        for (const QString &l : lineas.mid(1, lineas.size() - 2)) {
            const QStringList campos = l.split(QLatin1Char('\t'));
            QCOMPARE(campos.size(), 11);
            if (columna == -2)
                QVERIFY2(l.contains(texto), qPrintable(l));
            else if (columna >= 0)
                QVERIFY2(texto.isEmpty() ? !campos[columna].isEmpty() : campos[columna].contains(texto), qPrintable(l));
        }
        // The wrong password given in pasos must be among the exceptions. The tabs on both sides
        // make it match a whole field.
        if (filtro == QStringList{"--excepciones"})
            QVERIFY(lineas.filter(QLatin1Char('\t') + PalabrasRegistro::ContrasenaIncorrecta + QLatin1Char('\t')).size() >= 1);
    }

    void historialDelRegistroMalPedido()
    {
        Resultado r = con({"--historial-registro", "--desde", "ayer"});
        QCOMPARE(r.estado, 2);
        QCOMPARE(r.lineasDeError(), QStringList{MensajesRegistro::FechaInvalida.arg("ayer")});
        // The history belongs to the whole record, so a file given as an argument is a usage
        // error; one study is asked for with --estudio.
        r = con({"--historial-registro", a_});
        QCOMPARE(r.estado, 2);
        QCOMPARE(r.lineasDeError(), QStringList{MensajesRegistro::SinArchivos});
    }

    // The signed study's results page differs from the unsigned one's only where the
    // signatures go: the block below the line the study's fields end on.
    void paginaFirmada()
    {
        const QString firmado = dir_.filePath(QStringLiteral("firmado.pdf"));
        const QString sin = dir_.filePath(QStringLiteral("sin.pdf"));
        QCOMPARE(con({"--pdf-resultados", firmado, a_}).estado, 0);
        QCOMPARE(ejecuta({"--pdf-resultados", sin, a_}, {}, sinRegistro_).estado, 0);
        const TPaginaGris f = PaginaEnGris(firmado, 60);
        if (f.isNull())
            QSKIP("pdftoppm is not installed: the pages were not compared");
        const TPaginaGris s = PaginaEnGris(sin, 60);
        QCOMPARE(f.ancho, s.ancho);
        QCOMPARE(f.alto, s.alto);
        // Shows that the block was drawn at all. Without this, two equal unsigned pages would pass
        // the comparison below.
        QVERIFY(f.pixeles != s.pixeles);
        // Line 50 stands 50/6 inch below the printable area's top, itself below the page's:
        // every row of the page above that is the same.
        const int corte = 60 * 50 / 6;
        // At 60 dots per inch the cut falls at 60 * 50 / 6 = 500 rows, and the signatures may
        // change only what lies below.
        QVERIFY(f.arriba(corte) == s.arriba(corte));
    }

    // A study signed three times under a criterion in force: every page of --pdf-todas,
    // --pdf-info, --pdf-resultados, --pdf-grafica, --pdf-equivalencia and the dossier names
    // each signer, printed name, ID, meaning, date and time, and last the record with its
    // head as it was when the page was made.
    void firmasEnCadaPagina()
    {
        // A record and a copy of its own: a third signature or a criterion on the shared ones
        // would alter what the other cases expect to find.
        const QString registro = QStringLiteral("sqlite:") + dir_.filePath(QStringLiteral("tres.sqlite"));
        const QString estudio = dir_.filePath(QStringLiteral("tres.w07"));
        QVERIFY(QFile::copy(Trabajado, estudio));
        const QByteArray bytes = ContenidoDe(estudio);
        QStringList firmas;
        {
            // The accounts are made in this process and not through the program, and this object
            // lives only while they are made and used.
            CostoMinimoDePrueba costo;
            const auto almacen = AbreAlmacen(LeeDireccionRegistro(registro), Apertura::CreaSiFalta);
            Cuentas cuentas(*almacen);
            const TCredencial admin{QStringLiteral("admin"), ClavesDePrueba::Administrador};
            cuentas.crea({admin.usuario, QStringLiteral("Administración"), {Rol::Administrador}, admin.contrasena}, std::nullopt);
            for (const auto &[id, nombre, rol] : {std::tuple{"ana", "Ana Pérez", Rol::Analista},
                                                  std::tuple{"eva", "Eva Ruiz", Rol::Revisor},
                                                  std::tuple{"jon", "Jon Díaz", Rol::Aprobador}}) {
                // Three people with one role each, because whoever reviews a study cannot approve
                // it.
                cuentas.crea({QLatin1String(id), QString::fromUtf8(nombre), {rol}, ClavesDePrueba::Inicial}, admin);
                cuentas.cambiaContrasena({QLatin1String(id), ClavesDePrueba::Inicial}, ClavesDePrueba::De(QLatin1String(id)));
            }
            // Set for the method read from the study itself, so that it applies to this file and
            // the equivalence page exists.
            Criterios(*almacen).fija(LeeW07(bytes).emetodo, {}, QStringLiteral("Guía del laboratorio"),
                                     {QStringLiteral("jon"), ClavesDePrueba::De(QStringLiteral("jon"))});
            Registro r(*almacen);
            r.incorpora(bytes, estudio);
            const auto firma = [&](Significado s, const char *id) {
                // Keeps the text of each signature as the library writes it, to look for that same
                // text on the pages later.
                firmas << TextoFirma(FirmaEstudio(r, {bytes, estudio, s, {QLatin1String(id), ClavesDePrueba::De(QLatin1String(id))}, {}}));
            };
            firma(Significado::Realizado, "ana");
            // Must stand between the first two signatures: a review is refused while the study's
            // history has entries nobody has reviewed.
            RevisaHistorial(r, {bytes, estudio, {QStringLiteral("jon"), ClavesDePrueba::De(QStringLiteral("jon"))}, {}});
            firma(Significado::Revisado, "eva");
            firma(Significado::Aprobado, "jon");
        }
        // Each mode with the fewest pages it may give. More are accepted, fewer mean that a page
        // was lost.
        for (const auto &[modo, paginas] : {std::pair{"--pdf-todas", 4}, std::pair{"--pdf-info", 1},
                                            std::pair{"--pdf-resultados", 1}, std::pair{"--pdf-grafica", 1},
                                            std::pair{"--pdf-equivalencia", 1}, std::pair{"--expediente", 7}}) {
            // Each PDF is an issue of the study: the head moves on from one to the next.
            TAnclaRegistro ancla;
            {
                const auto almacen = AbreAlmacen(LeeDireccionRegistro(registro), Apertura::Existente, nullptr);
                // Read before each run, because the page names the head from before its own issue.
                // A single reading ahead of the loop would match only the first mode.
                ancla = AnclaDe(*almacen);
            }
            const QString pdf = dir_.filePath(QStringLiteral("tres%1.pdf").arg(QLatin1String(modo)));
            const Resultado r = ejecuta({QLatin1String(modo), pdf, estudio}, registro, datos_);
            QVERIFY2(r.estado == 0, r.errores.constData());
            // With -raw the text comes in the order it was drawn and not arranged by its place on
            // the page, which keeps each signature's words together.
            const QString texto = TextoPdf(pdf, {QStringLiteral("-raw")});
            if (texto.isEmpty())
                QSKIP("pdftotext is not installed: the pages were not read");
            // A form feed ends each page, so the empty part after the last one is dropped.
            const QStringList hojas = texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
            QVERIFY2(hojas.size() >= paginas, modo);
            // The equivalence page among them, wherever the criterion adds it.
            const bool conEquivalencia = paginas > 1 || QLatin1String(modo) == QLatin1String("--pdf-equivalencia");
            // Expected in the modes of several pages and in its own, and required to be absent
            // from the other single pages.
            QCOMPARE(texto.contains(QStringLiteral("Equivalencia con el Criterio de Aceptación")), conEquivalencia);
            // Each page is searched for four texts, the three signatures and the record's line, so
            // one page without one of them fails and is printed.
            for (const QString &hoja : hojas)
                for (const QString &f : firmas + QStringList{TextoAncla(ancla)})
                    QVERIFY2(hoja.simplified().contains(f), qPrintable(QStringLiteral("%1: %2\n%3").arg(QLatin1String(modo), f, hoja)));
        }
    }

    // The dossier: one PDF, its title and author set, a page count in every foot.
    void expediente()
    {
        const QString pdf = dir_.filePath(QStringLiteral("expediente.pdf"));
        const Resultado r = con({"--expediente", pdf, a_});
        QVERIFY2(r.estado == 0, r.errores.constData());
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (pdfinfo.isEmpty())
            QSKIP("pdfinfo is not installed: the dossier's information was not read");
        QProcess p;
        p.start(pdfinfo, {pdf});
        QVERIFY(p.waitForFinished(60000));
        const QString info = QString::fromUtf8(p.readAllStandardOutput());
        // From 5 to 99 pages: one digit from 5 up or any two, followed at once by the end of the
        // line.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +([5-9]|\\d\\d)\n"))), qPrintable(info));
        const QString codigo = Sha256(ContenidoDe(a_)).left(12);
        // The author must be the study's analyst as its file has it, not an account that signed.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Author: +%1\n").arg(LeeW07(ContenidoDe(a_)).eanalista))),
                 qPrintable(info));
        // Some text and then the verification code in brackets, so the file's own information
        // tells which state of the study it holds.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title: +\\S.*\\(%1\\)\n").arg(codigo))), qPrintable(info));
        // Every page's foot: the code and its number.
        const int paginas = QRegularExpression(QStringLiteral("Pages: +(\\d+)")).match(info).captured(1).toInt();
        const QString texto = TextoPdf(pdf);
        // Looks for each number from 1 to the total that pdfinfo gives, so a wrong total, a gap or
        // a repeated number fails.
        for (int n = 1; n <= paginas; ++n)
            QVERIFY2(texto.contains(QStringLiteral("Página %1 de %2").arg(n).arg(paginas)), qPrintable(texto));
        // A count of at least one for each page, since the code may also appear outside the feet.
        QVERIFY(texto.count(codigo) >= paginas);
        QVERIFY(texto.contains(QStringLiteral("Realizado por: Ana Pérez (ana)")));
        // Not recorded: no dossier.
        const QString c = dir_.filePath(QStringLiteral("suelto.w07"));
        GuardaW07(EstudioDePrueba({{"1", "2"}, {"3", "4"}, {"5", "6"}}), c);
        const Resultado suelto = con({"--expediente", dir_.filePath(QStringLiteral("x.pdf")), c});
        // A study that was never recorded has no history to put in a dossier, so it is refused
        // with status 1 and one line.
        QCOMPARE(suelto.estado, 1);
        QCOMPARE(QString::fromUtf8(suelto.errores).trimmed(), MensajesRegistro::HistorialVacio.arg(c));
    }
};

ESTABILIDAD_PRUEBA_NUCLEO(TstFirmar)
#include "tst_firmar.moc"
