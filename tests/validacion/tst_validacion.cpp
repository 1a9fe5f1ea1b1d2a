// The validation kit: the manifest check names each file's state, the operational check
// passes on the project's reference data and names the case whose expected value was
// altered, the record check, the record's controls (each one planted off makes its own
// case differ; on a PostgreSQL record, a users' role given INSERT or a guard turned off
// differs by its case), the laboratory's studies, the report's last line, its pages and its entry
// in the record.
#include "LienzoRegistro.h"
#include "Prueba.h"
#include "ServidorPostgres.h"
#include "core/files/GuardadoSeguro.h"
#include "core/registro/AlmacenRegistro.h"
#include "core/registro/DireccionRegistro.h"
#include "core/registro/FallasDePrueba.h"
#include "core/comun/TextosRegistro.h"
#include "core/validacion/ControlesOQ.h"
#include "core/validacion/TextosValidacion.h"
#include "core/validacion/Validacion.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace {
// REFERENCIAS_DIR and EXAMPLES_DIR must be defined by the build as string literals: QStringLiteral
// accepts nothing else, and the path below is joined by the compiler from two adjacent literals.
// Tests only read from both places; a test that needs altered data works on a copy.
const QString Referencias = QStringLiteral(REFERENCIAS_DIR);
const QString Trabajado = QStringLiteral(EXAMPLES_DIR "/ejemplo-trabajado.w07");

// Creates the missing parent folders, so callers can name deep paths directly, and replaces any
// previous content. The helper returns void because QVERIFY and QCOMPARE leave the function with a
// bare return when they fail: the failure is recorded, but by default only this helper ends and
// the calling test goes on.
void escribe(const QString &ruta, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Gives lower-case hexadecimal, the form sha256sum prints, so the result can be pasted straight
// into a manifest line or compared with an identifier.
QByteArray sumaDe(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A copy of the reference data, with esperados.json changed by cambia.
void copiaReferencias(const QString &destino, const std::function<void(QJsonArray &)> &cambia)
{
    QDirIterator it(Referencias, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString origen = it.next();
        // The path relative to the source folder is kept, so a study in a subfolder lands in the
        // same subfolder of the copy and the names inside esperados.json still resolve.
        const QString ruta = destino + QLatin1Char('/') + QDir(Referencias).relativeFilePath(origen);
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QVERIFY(QFile::copy(origen, ruta));
    }
    const QString esperados = destino + QStringLiteral("/esperados.json");
    QJsonObject raiz = QJsonDocument::fromJson(LeeBytes(esperados)).object();
    QJsonArray estudios = raiz[QLatin1String("estudios")].toArray();
    cambia(estudios);
    // QJsonArray is a value, so estudios is a copy taken out of raiz; without putting it back, the
    // changes made by cambia would be lost.
    raiz[QLatin1String("estudios")] = estudios;
    // QFile::copy carries the permissions over too. If the reference data is read-only, the copied
    // file could not be opened for writing, so it is removed and created anew.
    QFile::remove(esperados);
    escribe(esperados, QJsonDocument(raiz).toJson(QJsonDocument::Compact));
}

// A small installation: one program and its manifest, the project's reference studies.
TPedidoValidacion instalacionPequena(const QTemporaryDir &raiz)
{
    escribe(raiz.filePath(QStringLiteral("bin/estabilidad")), "programa");
    // A manifest line is the hash, two spaces and the path relative to the base folder. The
    // request keeps only paths, so the caller's temporary folder must outlive every use of it. No
    // modules, own folders or identification page are set, which is why the informe test expects a
    // build identifier made from the executable alone.
    escribe(raiz.filePath(QStringLiteral("manifiesto")), sumaDe("programa") + "  bin/estabilidad\n");
    TPedidoValidacion pedido;
    pedido.ubicacion.manifiesto = raiz.filePath(QStringLiteral("manifiesto"));
    pedido.ubicacion.base = raiz.path();
    pedido.ubicacion.referencias = Referencias;
    pedido.ejecutable = raiz.filePath(QStringLiteral("bin/estabilidad"));
    return pedido;
}

// Each case as "name: differences" or "name: omitido: reason".
QStringList vistos(const QList<TCasoOQ> &casos)
{
    // A case that passed comes out as its name, a colon and a space with nothing after; the
    // expected lists in postgres are built with that trailing space.
    QStringList l;
    for (const TCasoOQ &c : casos)
        l << c.caso + QStringLiteral(": ") + c.diferencias.join(QStringLiteral("; "))
                 + (c.omitido.isEmpty() ? QString() : QStringLiteral("omitido: ") + c.omitido);
    return l;
}

// Keeps the order of the cases, so the result can be compared as a list with the expected names
// and also shows that no other case failed.
QStringList malos(const QList<TCasoOQ> &casos)
{
    QStringList l;
    for (const TCasoOQ &c : casos)
        if (!c.correcto())
            l << c.caso;
    return l;
}
} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only supplies the
// rows for the test of the same name. Tests that write files do so in temporary folders of their
// own.
class TstValidacion : public QObject {
    Q_OBJECT

private slots:
    // Covers three states a manifest line can produce, in the order of the manifest, and then the
    // two ways the manifest itself can be unusable, which raise an error instead of returning a
    // list.
    void manifiesto()
    {
        QTemporaryDir raiz;
        escribe(raiz.filePath(QStringLiteral("bin/programa")), "binario");
        escribe(raiz.filePath(QStringLiteral("share/dato")), "dato");
        escribe(raiz.filePath(QStringLiteral("share/otro dato")), "otro");
        // The third line uses a space and an asterisk, sha256sum's mark for binary mode, and the
        // paths contain spaces: the reader must accept both separators and take the rest of the
        // line as the path. Its hash is of other bytes, so the file is modified; the fourth names
        // a file that was never written, so it is missing.
        const QByteArray manifiesto = sumaDe("binario") + "  bin/programa\n" + sumaDe("dato") + "  share/dato\n"
            + sumaDe("distinto") + " *share/otro dato\n" + sumaDe("x") + "  share/ya no esta\n";
        escribe(raiz.filePath(QStringLiteral("manifiesto")), manifiesto);
        const QList<TArchivoIQ> a = CompruebaManifiesto(raiz.filePath(QStringLiteral("manifiesto")), raiz.path());
        QStringList estados;
        for (const TArchivoIQ &x : a)
            estados << TextoEstado(x.estado) + QLatin1Char(' ') + x.ruta;
        COMPARA_LISTAS(estados, (QStringList{"correcto bin/programa", "correcto share/dato",
                                             "modificado share/otro dato", "falta share/ya no esta"}));

        // The first line is valid and the second is not, so the message must carry line number 2.
        // One bad line rejects the whole manifest, even though the line before it could have been
        // checked.
        escribe(raiz.filePath(QStringLiteral("roto")), sumaDe("binario") + "  bin/programa\nno es una suma\n");
        QCOMPARE(MensajeDeError([&] { CompruebaManifiesto(raiz.filePath(QStringLiteral("roto")), raiz.path()); }),
                 MensajesValidacion::ManifiestoMalFormado.arg(raiz.filePath(QStringLiteral("roto"))).arg(2));
        // The second placeholder is filled with an empty string and only the beginning is
        // compared, so the test does not depend on the reason given after the path.
        QVERIFY(MensajeDeError([&] { CompruebaManifiesto(raiz.filePath(QStringLiteral("no está")), raiz.path()); })
                    .startsWith(MensajesValidacion::ManifiestoIlegible.arg(raiz.filePath(QStringLiteral("no está")), QString())));
    }

    // The identifier covers the executable and every module, in order, as sha256sum's lines.
    void identificadorCompilacion()
    {
        QTemporaryDir raiz;
        const QString programa = raiz.filePath(QStringLiteral("bin/estabilidad"));
        const QString modulo = raiz.filePath(QStringLiteral("lib/estabilidad-dibujo.so"));
        escribe(programa, "programa");
        escribe(modulo, "modulo");
        // The expected value is the hash of a text with one line per file: its hash, two spaces
        // and the bare file name, without the folder. Renaming a module or changing the order of
        // the list would therefore give another identifier.
        const QString id = IdentificadorCompilacion({programa, modulo});
        QCOMPARE(id, QString::fromLatin1(sumaDe(sumaDe("programa") + "  estabilidad\n" + sumaDe("modulo")
                                                + "  estabilidad-dibujo.so\n")));
        escribe(modulo, "otro modulo");
        QVERIFY(IdentificadorCompilacion({programa, modulo}) != id);
        // One file that cannot be read empties the whole identifier; a partial one could be
        // mistaken for that of a smaller build.
        QVERIFY(IdentificadorCompilacion({programa, raiz.filePath(QStringLiteral("no está.so"))}).isEmpty());
    }

    // An installation changed after its manifest was written: a module whose manifest line
    // was updated too, a file added to the program's folders, the identification page.
    void instalacion_data()
    {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QStringList>("distintos"); // every line but "correcto", as the report gives it

        QTest::newRow("como se instaló") << "" << QStringList{};
        // The manifest is rewritten to agree with the changed module, so the module's own line is
        // correct. The identification page still states the earlier hashes, and it is the page
        // that gives the change away.
        QTest::newRow("un módulo cambiado con su línea del manifiesto")
            << "modulo" << QStringList{"modificado share/doc/estabilidad/validacion/compilacion.md"};
        // The leading dot makes the file hidden on Unix, so the search for extra files must
        // include hidden ones.
        QTest::newRow("un archivo añadido a la carpeta de los módulos")
            << "sobrante" << QStringList{"sobrante lib/estabilidad/.extra.so"};
        // Only the folders listed in propias are searched for extra files. share/otro is not among
        // them, so a file there is no difference: other programs may share the same base.
        QTest::newRow("un archivo añadido fuera de las carpetas propias") << "ajeno" << QStringList{};
        // The rewritten page states the right build identifier but has lost its manifest line, so
        // a correct identifier alone is not enough for the page to pass.
        QTest::newRow("la página de identificación reescrita")
            << "pagina" << QStringList{"modificado share/doc/estabilidad/validacion/compilacion.md"};
        QTest::newRow("sin la página de identificación")
            << "sin pagina" << QStringList{"falta share/doc/estabilidad/validacion/compilacion.md"};
    }
    // Builds an installation whose manifest and page agree, applies one change, and qualifies it
    // with hashes computed after the change, as a program running from that installation would see
    // them.
    void instalacion()
    {
        QFETCH(QString, cambio);
        QFETCH(QStringList, distintos);
        QTemporaryDir raiz;
        TUbicacionValidacion u;
        u.base = raiz.path();
        u.manifiesto = raiz.filePath(QStringLiteral("share/estabilidad/manifiesto.sha256"));
        u.modulos = {raiz.filePath(QStringLiteral("lib/estabilidad/estabilidad-dibujo.so"))};
        u.propias = {QStringLiteral("lib/estabilidad"), QStringLiteral("share/estabilidad"), QStringLiteral("share/doc/estabilidad")};
        u.identificacion = raiz.filePath(QStringLiteral("share/doc/estabilidad/validacion/compilacion.md"));
        const QString programa = raiz.filePath(QStringLiteral("bin/estabilidad"));
        const QMap<QString, QByteArray> archivos{{QStringLiteral("bin/estabilidad"), "programa"},
                                                 {QStringLiteral("lib/estabilidad/estabilidad-dibujo.so"), "dibujo"},
                                                 {QStringLiteral("share/doc/estabilidad/validacion/protocolo.md"), "texto"}};
        // The hashes are taken from the files on disk and not from the map, so calling this again
        // after changing a module yields a manifest that matches the changed file. QMap iterates
        // by key, which keeps the lines in a fixed order.
        const auto escribeManifiesto = [&] {
            QByteArray m;
            for (auto i = archivos.cbegin(); i != archivos.cend(); ++i)
                m += sumaDe(LeeBytes(raiz.filePath(i.key()))) + "  " + i.key().toUtf8() + '\n';
            QFile::remove(u.manifiesto);
            escribe(u.manifiesto, m);
        };
        // The page contains the manifest's hash, so it has to be written after the manifest. For
        // the same reason it cannot be listed in the manifest: each would need the other's final
        // hash first.
        const auto escribePagina = [&] {
            const QByteArray pagina = "# Identificación\n\nCompilación: SHA-256 "
                + IdentificadorCompilacion(QStringList{programa} + u.modulos).toLatin1() + "\nManifiesto: SHA-256 "
                + Sha256DeArchivo(u.manifiesto).toLatin1() + "\n";
            escribe(u.identificacion, pagina);
        };
        for (auto i = archivos.cbegin(); i != archivos.cend(); ++i)
            escribe(raiz.filePath(i.key()), i.value());
        escribeManifiesto();
        escribePagina();
        // Taken before the change, to be compared with the identifier computed afterwards.
        const QString compilacion = QStringLiteral("SHA-256 ") + IdentificadorCompilacion(QStringList{programa} + u.modulos);

        if (cambio == QLatin1String("modulo")) {
            escribe(u.modulos.front(), "otro dibujo");
            escribeManifiesto();
        } else if (cambio == QLatin1String("sobrante")) {
            escribe(raiz.filePath(QStringLiteral("lib/estabilidad/.extra.so")), "ajeno");
        } else if (cambio == QLatin1String("ajeno")) {
            escribe(raiz.filePath(QStringLiteral("share/otro/dato")), "ajeno");
        } else if (cambio == QLatin1String("pagina")) {
            escribe(u.identificacion, "Compilación: " + compilacion.toLatin1() + "\n");
        } else if (cambio == QLatin1String("sin pagina")) {
            QVERIFY(QFile::remove(u.identificacion));
        }
        const QString ahora = QStringLiteral("SHA-256 ") + IdentificadorCompilacion(QStringList{programa} + u.modulos);
        // Only the row that alters a module may move the identifier. Extra files and edits to the
        // page leave the executable and the modules as they were.
        QCOMPARE(ahora == compilacion, cambio != QLatin1String("modulo"));
        const QList<TArchivoIQ> iq = CalificaInstalacion(u, ahora, QStringLiteral("SHA-256 ") + Sha256DeArchivo(u.manifiesto));
        // This local list hides the helper function of the same name for the rest of the test.
        QStringList vistos;
        for (const TArchivoIQ &a : iq)
            if (a.estado != EstadoArchivoIQ::Correcto)
                vistos << TextoEstado(a.estado) + QLatin1Char(' ') + a.ruta;
        COMPARA_LISTAS(vistos, distintos);
        // The three files of the manifest and the identification page make 4 lines, and a missing
        // page still has its line. An extra file adds one, giving 5. value(0) returns an empty
        // string for the rows that expect no difference, where front() would not be allowed.
        QCOMPARE(iq.size(), 4 + (distintos.value(0).startsWith(QLatin1String("sobrante")) ? 1 : 0));
    }

    // The program, through the one road, against the data computed apart from it.
    void referenciasDelProyecto()
    {
        const QList<TCasoOQ> casos = CompruebaReferencias(Referencias);
        // The count is fixed so that a shortened list of studies cannot pass merely because the
        // remaining cases do. It has to change along with the reference data, and so does the
        // total in the informe test.
        QCOMPARE(casos.size(), 99);
        for (const TCasoOQ &c : casos)
            QVERIFY2(c.correcto(), qPrintable(c.caso + QStringLiteral(": ") + c.diferencias.join(QStringLiteral("; "))));
        QCOMPARE(casos.front().caso, QStringLiteral("ejemplo-trabajado"));
    }

    // A wrong expected value fails its case alone, naming what differs.
    void valorEsperadoAlterado_data()
    {
        // estudio is the position of the study in esperados.json, campo the key to overwrite and
        // valor its new content. diferencia is only the beginning of the expected message, so most
        // rows can stop before the number the program prints.
        QTest::addColumn<int>("estudio");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QJsonValue>("valor");
        QTest::addColumn<QString>("diferencia");

        QTest::newRow("una media") << 0 << "media" << QJsonValue(98.9999) << "condición 1, media: programa 99, esperado 98.9999";
        // The value is moved by only 2e-9, so this row fails if the comparison for this field is
        // loosened to accept such a shift.
        QTest::newRow("un valor p, apenas fuera de la tolerancia")
            << 0 << "p_ajustado" << QJsonValue(0.44031603178294276 + 2e-9) << "condición 1, p_ajustado: programa";
        // A JSON null stands for an undefined t. The program has a number here, so the comparison
        // must report it and not skip a null as if there were nothing to check.
        QTest::newRow("un t indefinido que no lo es") << 0 << "t" << QJsonValue(QJsonValue::Null) << "condición 1, t: programa";
        // This key belongs to the study itself and not to one of its conditions, so the message
        // has no condition number in front.
        QTest::newRow("el valor crítico") << 5 << "valor_critico" << QJsonValue(1.0) << "valor_critico: programa";
        QTest::newRow("una línea del informe") << 3 << "informe" << QJsonValue(QStringLiteral("otra")) << "informe, línea 1:";
    }
    void valorEsperadoAlterado()
    {
        QFETCH(int, estudio);
        QFETCH(QString, campo);
        QFETCH(QJsonValue, valor);
        QFETCH(QString, diferencia);
        QTemporaryDir copia;
        QString caso;
        copiaReferencias(copia.path(), [&](QJsonArray &estudios) {
            QJsonObject e = estudios[estudio].toObject();
            caso = e[QLatin1String("caso")].toString();
            // Tested before the general case because the report is also a key of the study: the
            // branch below would replace the whole array of lines with a single string. Here only
            // the first line changes, hence "línea 1" in the message.
            if (campo == QLatin1String("informe")) {
                QJsonArray lineas = e[campo].toArray();
                lineas[0] = valor;
                e[campo] = lineas;
            } else if (e.contains(campo)) {
                e[campo] = valor;
            } else {
                // A key the study does not have is taken as belonging to a condition, and the
                // first one is altered, hence "condición 1". Each JSON object and array is a copy,
                // so the change is stored back level by level: row, rows, study, studies.
                QJsonArray filas = e[QLatin1String("resultados")].toArray();
                QJsonObject fila = filas[0].toObject();
                fila[campo] = valor;
                filas[0] = fila;
                e[QLatin1String("resultados")] = filas;
            }
            estudios[estudio] = e;
        });
        const QList<TCasoOQ> casos = CompruebaReferencias(copia.path());
        COMPARA_LISTAS(malos(casos), QStringList{caso});
        // Relies on the cases coming back in the order of the studies in the file, so the same
        // index finds the altered one.
        const TCasoOQ &c = casos[estudio];
        // Exactly one difference: a single wrong value must not drag other fields of the same
        // study along.
        QCOMPARE(c.diferencias.size(), 1);
        QVERIFY2(c.diferencias.front().startsWith(diferencia), qPrintable(c.diferencias.front()));
    }

    // A folder without esperados.json raises an error. Returning an empty list would look like a
    // run in which nothing failed.
    void referenciasIlegibles()
    {
        QTemporaryDir vacia;
        QVERIFY(MensajeDeError([&] { CompruebaReferencias(vacia.path()); })
                    .startsWith(MensajesValidacion::EsperadosIlegibles.arg(vacia.filePath(QStringLiteral("esperados.json")), QString())));
    }

    void registro()
    {
        const TCasoOQ c = CompruebaRegistro(Trabajado);
        QVERIFY2(c.correcto(), qPrintable(c.diferencias.join(QStringLiteral("; "))));
        // A study that cannot be opened comes back as a case that differs, not as an exception, so
        // a report can still go on to its last line.
        QCOMPARE(CompruebaRegistro(QStringLiteral("/no/existe.w07")).correcto(), false);
    }

    // Every control holds on this build, each case run, in the report's order.
    void controles()
    {
        // Omitted cases are collected together with failed ones, because a control that was not
        // run would otherwise count as correct. The list of names then fixes both the presence of
        // each case and its place in the report.
        const QList<TCasoOQ> casos = CompruebaControles(Trabajado);
        QStringList nombres, vistos;
        for (const TCasoOQ &c : casos) {
            nombres << c.caso;
            if (!c.correcto() || !c.omitido.isEmpty())
                vistos << c.caso + QStringLiteral(": ") + c.diferencias.join(QStringLiteral("; ")) + c.omitido;
        }
        using namespace TextosValidacion;
        COMPARA_LISTAS(vistos, QStringList{});
        COMPARA_LISTAS(nombres, (QStringList{CasoOrdenFirmas, CasoRolesFirmas, CasoPersonasFirmas, CasoFirmasAnuladas,
                                             CasoRevisionHistorial, CasoHashContrasena, CasoPoliticaContrasenas,
                                             CasoBloqueo, CasoVigencia, CasoProvisional,
                                             CasoCambioExterno, CasoAnclaCola, CasoCopiaRestaurada,
                                             CasoDireccionBloqueada}));
        // With no study to sign, the trial record cannot be set up. That failure is reported in
        // the first case, under a prefix of its own, instead of escaping as an exception.
        QVERIFY(CompruebaControles(QStringLiteral("/no/existe.w07")).front().diferencias.front().startsWith(
            QStringLiteral("registro de prueba con sus cuentas: ")));
    }

    // A control planted off, as a faulty build would have it: the cases of that control
    // alone differ, the first saying what went through.
    void controlPlantado_data()
    {
        // The enumeration travels as an int, which QFETCH handles without registering a type.
        // casos lists the names in report order, and its first one is the case whose message is
        // compared with diferencia.
        QTest::addColumn<int>("falla");
        QTest::addColumn<QStringList>("casos");
        QTest::addColumn<QString>("diferencia");
        using namespace TextosValidacion;
        // The expected text ends at "se esperaba", so the row checks that the step was accepted
        // without fixing the wording of the refusal that should have come.
        QTest::newRow("orden de las firmas") << int(FallaDePrueba::SinOrdenDeFirmas) << QStringList{CasoOrdenFirmas}
                                             << QStringLiteral("«Revisado por» sin «Realizado por»: se aceptó; se esperaba");
        QTest::newRow("roles") << int(FallaDePrueba::SinRoles) << QStringList{CasoRolesFirmas}
                               << QStringLiteral("«Realizado por» por oq-jon: se aceptó; se esperaba");
        QTest::newRow("personas distintas") << int(FallaDePrueba::SinPersonasDistintas) << QStringList{CasoPersonasFirmas}
                                            << QStringLiteral("«Revisado por» por oq-luz, que firmó «Realizado por»: se aceptó");
        QTest::newRow("bloqueo") << int(FallaDePrueba::SinBloqueo) << QStringList{CasoBloqueo}
                                 << QStringLiteral("la cuenta no quedó bloqueada");
        // The one row with two cases: the shortened record and the restored copy both go unnoticed
        // without the witness. The empty quotes in the message mean that no refusal was received
        // where one was expected.
        QTest::newRow("testigo") << int(FallaDePrueba::SinAncla) << QStringList{CasoAnclaCola, CasoCopiaRestaurada}
                                 << QStringLiteral("el registro recortado: «»; se esperaba «No se guarda ni se firma");
        QTest::newRow("revisión del historial") << int(FallaDePrueba::SinRevision) << QStringList{CasoRevisionHistorial}
                                                << QStringLiteral("«Revisado por» sin revisión: se aceptó; se esperaba");
        QTest::newRow("política de contraseñas") << int(FallaDePrueba::SinPolitica) << QStringList{CasoPoliticaContrasenas}
                                                 << QStringLiteral("contraseña de 9 caracteres: se aceptó; se esperaba");
        QTest::newRow("dirección fijada") << int(FallaDePrueba::SinDireccionBloqueada) << QStringList{CasoDireccionBloqueada}
                                          << QStringLiteral("para guardar se toma «sqlite:");
    }
    void controlPlantado()
    {
        QFETCH(int, falla);
        QFETCH(QStringList, casos);
        QFETCH(QString, diferencia);
        // Must be a named variable: it has to stay alive while the controls run, and a temporary
        // would be destroyed at the end of this statement, before they start.
        const FallaPlantadaDePrueba plantada(static_cast<FallaDePrueba>(falla));
        const QList<TCasoOQ> hechos = CompruebaControles(Trabajado);
        COMPARA_LISTAS(malos(hechos), casos);
        // The result is dereferenced without a test against cend(), relying on the comparison
        // above having found this name among the failed cases. The reference points into hechos,
        // which lives until the test ends.
        const TCasoOQ &c = *std::find_if(hechos.cbegin(), hechos.cend(), [&](const TCasoOQ &x) { return x.caso == casos.front(); });
        QVERIFY2(c.diferencias.front().startsWith(diferencia), qPrintable(c.diferencias.join(QStringLiteral("; "))));
    }

    // The laboratory's PostgreSQL record: as created, every case passes for its owner, and
    // for an analyst the functions' case is omitted; a users' role given INSERT, or a guard
    // turned off, differs by its case and the report does not conform.
    void postgres()
    {
        ServidorDeRegistros pg({QStringLiteral("ana")});
        bool sinProgramas = false;
        // An empty text means the server is ready. Otherwise sinProgramas separates a machine
        // without the PostgreSQL programs, where the test is skipped, from a server that failed to
        // start or prepare, which is a failure.
        if (const QString falta = pg.prepara(sinProgramas); !falta.isEmpty()) {
            if (sinProgramas)
                QSKIP(qPrintable(falta));
            QFAIL(qPrintable(falta));
        }
        // The database has to exist before CreaRegistro can fill it. Both addresses name the same
        // database: one for the analyst, one for the owner, whose role creates the record's
        // objects.
        const QString analista = pg.nuevoRegistro(QStringLiteral("validacion"));
        const QString dueno = pg.direccion(QStringLiteral("dueno"), QStringLiteral("validacion"));
        CreaRegistro(LeeDireccionRegistro(dueno), TAdministradorInicial{QStringLiteral("admin"), QStringLiteral("Administración"),
                                                                        [] { return QStringLiteral("Vz-7kQ2x9-Wp4Rt"); }});
        // Opens the store afresh on each call, so a later call sees the grants and triggers as
        // they are by then. The temporary store lives until the end of the full expression, which
        // covers the whole check.
        const auto casos = [](const QString &direccion) {
            return CompruebaControlesPostgres(*AbreAlmacen(LeeDireccionRegistro(direccion), Apertura::Existente, nullptr),
                                              Trabajado);
        };
        using namespace TextosValidacion;
        const QString privilegios = CasoPrivilegiosPostgres + QStringLiteral(": ");
        const QString guardas = CasoGuardasPostgres + QStringLiteral(": ");
        const QString funciones = CasoFuncionesPostgres + QStringLiteral(": ");
        // Counts through a store opened just for this, so the number reflects what was really left
        // in the record and not the view of the store that ran the trial.
        const auto entradas = [&] { return AbreAlmacen(LeeDireccionRegistro(dueno), Apertura::Existente, nullptr)->cuentaEntradas(); };
        const qint64 antes = entradas();
        COMPARA_LISTAS(vistos(casos(dueno)), (QStringList{privilegios, guardas, funciones}));
        QCOMPARE(entradas(), antes); // the functions' trial was undone
        COMPARA_LISTAS(vistos(casos(analista)),
                       (QStringList{privilegios, guardas, funciones + QStringLiteral("omitido: ") + FuncionesSoloDueno}));
        // A store that is not PostgreSQL gives no cases at all, which differs from omitted ones:
        // these controls do not apply to it, so the report has nothing to list.
        QVERIFY(CompruebaControlesPostgres(*AbreAlmacen(LeeDireccionRegistro(QStringLiteral("sqlite:") + QDir::tempPath()
                                                                              + QStringLiteral("/no-hay-registro.sqlite")),
                                                        Apertura::CreaSiFalta, nullptr),
                                           Trabajado)
                    .isEmpty());

        // An empty text means that both statements ran. Each one breaks a different control, so
        // the next comparison can show that every fault lands in its own case while the functions'
        // case still passes.
        QCOMPARE(pg.sql(QStringLiteral("dueno"), QStringLiteral("validacion"),
                        {QStringLiteral("GRANT INSERT ON estabilidad.entradas TO estabilidad_usuarios"),
                         QStringLiteral("ALTER TABLE estabilidad.cambios DISABLE TRIGGER sin_cambios")}),
                 QString());
        COMPARA_LISTAS(vistos(casos(dueno)),
                       (QStringList{privilegios + QStringLiteral("estabilidad_usuarios: INSERT en estabilidad.entradas"),
                                    guardas + QStringLiteral("la guarda sin_cambios de estabilidad.cambios falta o está desactivada"),
                                    funciones}));
        QTemporaryDir raiz;
        TPedidoValidacion pedido = instalacionPequena(raiz);
        // The request takes a bare pointer, so the store is held here until Valida has finished.
        const auto almacen = AbreAlmacen(LeeDireccionRegistro(dueno), Apertura::Existente, nullptr);
        pedido.almacen = almacen.get();
        // The same small installation conforms by itself in the informe test, so the verdict here
        // comes from the two faults planted in the database.
        const TInformeValidacion r = Valida(pedido);
        QVERIFY(r.lineas.contains(QStringLiteral("  diferencia  ") + CasoPrivilegiosPostgres + QStringLiteral(" (")
                                  + DescripcionPrivilegiosPostgres + QLatin1Char(')')));
        QCOMPARE(r.lineas.back(), NoConforme);
    }

    void estudiosDelLaboratorio()
    {
        QTemporaryDir carpeta;
        // The three files are the same study, whose verdicts are ESTABLE and INESTABLE. Only what
        // veredictos.txt says about each name makes their results differ.
        for (const char *nombre : {"bien.w07", "mal.w07", "sin-linea.w07"})
            QVERIFY(QFile::copy(Trabajado, carpeta.filePath(QLatin1String(nombre))));
        // The comment and the blank line must be skipped, and lower case must be accepted: mal.w07
        // differs only in condition 2, so its "estable" for condition 1 was understood. falta.w07
        // is listed without a file, and sin-linea.w07 is a file without a line.
        escribe(carpeta.filePath(QStringLiteral("veredictos.txt")),
                "# del laboratorio\n\nbien.w07 = ESTABLE, INESTABLE\nmal.w07 = estable, estable\nfalta.w07 = ESTABLE\n");
        // The cases follow the lines of veredictos.txt, and the studies found in the folder
        // without a line come after them. Neither kind of mismatch is silently dropped.
        const QList<TCasoOQ> casos = CompruebaEstudiosLaboratorio(carpeta.path());
        QStringList vistos;
        for (const TCasoOQ &c : casos)
            vistos << c.caso + QStringLiteral(": ") + c.diferencias.join(QStringLiteral("; "));
        COMPARA_LISTAS(vistos, (QStringList{
                                   "bien.w07: ",
                                   "mal.w07: condición 2: programa INESTABLE, esperado ESTABLE",
                                   "falta.w07: falta.w07: File not found.",
                                   "sin-linea.w07: sin-linea.w07: sin veredicto esperado en veredictos.txt",
                               }));

        // A word that is not a verdict stops the whole check with its line number, since comparing
        // against a guess could pass a wrong study.
        escribe(carpeta.filePath(QStringLiteral("veredictos.txt")), "bien.w07 = ESTABLE, QUIZÁ\n");
        QCOMPARE(MensajeDeError([&] { CompruebaEstudiosLaboratorio(carpeta.path()); }),
                 MensajesValidacion::VeredictoMalFormado.arg(carpeta.filePath(QStringLiteral("veredictos.txt"))).arg(1));
    }

    // The whole report over a small installation: conforming, then not, naming the file.
    void informe()
    {
        QTemporaryDir raiz;
        TPedidoValidacion pedido = instalacionPequena(raiz);
        TInformeValidacion r = Valida(pedido);
        QVERIFY(r.conforme);
        QCOMPARE(r.lineas.front(), TextosValidacion::Titulo);
        QCOMPARE(r.lineas.back(), QStringLiteral("Resultado: CONFORME"));
        QVERIFY(r.lineas.contains(QStringLiteral("  correcto    bin/estabilidad")));
        QVERIFY(r.lineas.contains(QStringLiteral("Compilación:         SHA-256 ")
                                  + QString::fromLatin1(sumaDe(sumaDe("programa") + "  estabilidad\n"))));
        QVERIFY(r.lineas.contains(QStringLiteral("Manifiesto:          SHA-256 ")
                                  + QString::fromLatin1(sumaDe(sumaDe("programa") + "  bin/estabilidad\n"))));
        // The reference studies, the record's check and its controls'.
        QCOMPARE(r.casos, 99 + 1 + 14);
        // Only the labels are checked, because their values depend on the machine, the user and
        // the library versions.
        for (const char *etiqueta : {"Fecha y hora:", "Equipo:", "Sistema operativo:", "Usuario:", "Qt:", "SQLite:", "libsodium:"})
            QVERIFY2(std::any_of(r.lineas.cbegin(), r.lineas.cend(),
                                 [&](const QString &l) { return l.startsWith(QLatin1String(etiqueta)); }),
                     etiqueta);

        // The manifest is left as it was, so the new content no longer matches its line. The same
        // request is used again, which shows that Valida reads the files on each run.
        escribe(raiz.filePath(QStringLiteral("bin/estabilidad")), "otro programa");
        r = Valida(pedido);
        QVERIFY(!r.conforme);
        QVERIFY(r.lineas.contains(QStringLiteral("  modificado  bin/estabilidad")));
        QCOMPARE(r.lineas.back(), QStringLiteral("Resultado: NO CONFORME"));

        // Without a readable manifest Valida still returns a report, and its last line must be the
        // negative one. The error must not escape, nor leave an empty list of files that would
        // seem to conform.
        pedido.ubicacion.manifiesto = raiz.filePath(QStringLiteral("no hay"));
        QCOMPARE(Valida(pedido).lineas.back(), QStringLiteral("Resultado: NO CONFORME"));

        // With a record in use, the heading names it and its head after the location.
        QVERIFY(std::none_of(r.lineas.cbegin(), r.lineas.cend(), [](const QString &l) { return l.startsWith(QLatin1String("Registro:")); }));
        pedido.direccionRegistro = QStringLiteral("«sqlite:/datos/registro.sqlite»");
        pedido.registro = {QStringLiteral("3f9a-12cd-88e0-b7a1"), true, 42, QString(64, QLatin1Char('a'))};
        const QStringList conRegistro = Valida(pedido).lineas;
        // If the location line were absent, the index would equal the size of the list, and
        // value() below would return an empty string, so the comparison fails cleanly instead of
        // reading past the end.
        const qsizetype ubicacion = std::find_if(conRegistro.cbegin(), conRegistro.cend(), [](const QString &l) {
                                        return l.startsWith(QStringLiteral("Ubicación:"));
                                    }) - conRegistro.cbegin();
        // Of the 64 characters of the head's hash, the heading shows the first 16.
        QCOMPARE(conRegistro.value(ubicacion + 1),
                 QStringLiteral("Registro:            «sqlite:/datos/registro.sqlite»: Registro 3f9a-12cd-88e0-b7a1 (registro local); "
                                "última entrada: 42, huella aaaaaaaaaaaaaaaa"));
    }

    // Every line on some page, in order; every page numbered "de m" and closed once.
    void paginas()
    {
        QStringList lineas;
        // 150 lines are meant to overflow one page; the check for at least two page numbers below
        // confirms it, since otherwise the page breaks would go untested.
        for (int i = 1; i <= 150; ++i)
            lineas << QStringLiteral("línea %1").arg(i);
        LienzoRegistro lienzo;
        ImprimeValidacion(lienzo, lineas);
        // One print job was started and none was left open.
        QCOMPARE(lienzo.trabajos, 1);
        QCOMPARE(lienzo.abiertos, 0);
        QStringList escritas, numeros;
        for (const QString &op : std::as_const(lienzo.operaciones)) {
            // Drops the first four space-separated fields of the recorded operation and keeps the
            // rest, including the spaces inside the text itself. An operation with fewer fields,
            // such as "pagina", gives an empty text and matches neither branch.
            const QString texto = op.section(QLatin1Char(' '), 4);
            if (texto.startsWith(QStringLiteral("línea ")))
                escritas << texto;
            else if (texto.startsWith(QStringLiteral("Página ")))
                numeros << texto;
        }
        COMPARA_LISTAS(escritas, lineas);
        QVERIFY(numeros.size() >= 2);
        // A new page is asked for only between pages: three pages need two breaks. One more would
        // print an empty sheet at the end.
        QCOMPARE(lienzo.operaciones.count(QStringLiteral("pagina")), numeros.size() - 1);
        for (qsizetype i = 0; i < numeros.size(); ++i)
            QCOMPARE(numeros[i], QStringLiteral("Página %1 de %2").arg(i + 1).arg(numeros.size()));
    }

    void registraValidacion()
    {
        // The order of these declarations matters on the way out: locals are destroyed in reverse,
        // so the record goes before the store it refers to, and the store is closed before its
        // folder is deleted.
        QTemporaryDir carpeta;
        const auto almacen = AbreAlmacen(
            LeeDireccionRegistro(QStringLiteral("sqlite:") + carpeta.filePath(QStringLiteral("r.sqlite"))),
            Apertura::CreaSiFalta);
        Registro registro(*almacen);
        TInformeValidacion informe;
        informe.lineas = QStringList{QStringLiteral("x"), TextosValidacion::NoConforme};
        informe.archivos = 3;
        informe.archivosMal = 1;
        const TEntrada e = RegistraValidacion(registro, informe);
        QCOMPARE(e.accion, ClaveAccion(Accion::ValidacionInstalacion));
        const QJsonObject d = QJsonDocument::fromJson(e.detalles.toUtf8()).object();
        QCOMPARE(d[QLatin1String("resultado")].toString(), QStringLiteral("NO CONFORME"));
        QCOMPARE(d[QLatin1String("archivos_con_diferencias")].toInt(), 1);
        qint64 entradas = 0;
        // verificaRegistro gives something false when it finds no fault, and sets entradas to the
        // number of entries it went through. The test adds one entry; the other of the 2 was
        // written when the new record was set up.
        QVERIFY(!registro.verificaRegistro(entradas));
        QCOMPARE(entradas, 2);
    }
};

// The moc include must stay after the class: Q_OBJECT is used in a .cpp file, so the generated
// code has to be compiled here, where the class is visible.
ESTABILIDAD_PRUEBA_NUCLEO(TstValidacion)
#include "tst_validacion.moc"
