// The record's core without any database: the entry's canonical form and hash, the
// chain check over rows as a store would give them, the comparison of two states of a
// study, the record's address, and the texts of the history and the verification.
#include "FirmasDePrueba.h"
#include "Prueba.h"
#include "core/registro/ComparaEstudios.h"
#include "core/registro/AjustesLaboratorio.h"
#include "core/registro/DireccionRegistro.h"
#include "core/registro/LineasRegistro.h"
#include "core/comun/TextosAncla.h"
#include "core/comun/TextosRegistro.h"
#include "core/files/ArchivoW07.h"
#include "core/registro/VerificaCadena.h"
#include "core/rtl/Sha256.h"

#include <QDir>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

namespace {
TEntrada entradaDePrueba()
{
    TEntrada e;
    e.secuencia = 7;
    e.instante = QStringLiteral("2026-12-15T16:31:02.250Z");
    e.desplazamiento = -6 * 3600;
    e.usuario = QStringLiteral("ana");
    e.estacion = QStringLiteral("lab-01");
    e.accion = ClaveAccion(Accion::Guardado);
    e.contenidoAnterior = Sha256("antes");
    e.contenido = Sha256("después");
    e.detalles = QStringLiteral(R"({"motivo":"error de captura","ruta":"/datos/e.w07","version":"3.1"})");
    e.cambios = {TCambio{1, ClaveLugar(Lugar::Metodo), QStringLiteral("HPLC"), QStringLiteral("HPLC-2")},
                 TCambio{2, ClaveCelda(2, 3), QStringLiteral("98.5"), QStringLiteral("99.5")}};
    e.huellaAnterior = Sha256("previa");
    e.huella = HuellaDe(e);
    return e;
}

// A record as rows: four entries (the creation, an incorporation, a save with two
// changes, a print) and the contents they keep, all linked.
struct Filas {
    QList<TEntrada> entradas;
    QList<std::tuple<QString, qint64, QByteArray>> contenidos; // key, entry, bytes
    QList<QPair<int, qint64>> esquema{{1, 1}};
    QList<qint64> cambiosSueltos;

    Filas()
    {
        const auto agrega = [&](const QString &accion, const QByteArray &antes, const QByteArray &despues,
                                QList<TCambio> cambios, const QString &detalles) {
            TEntrada e;
            e.secuencia = entradas.size() + 1;
            e.instante = QStringLiteral("2026-12-15T16:31:0%1.000Z").arg(e.secuencia);
            e.usuario = QStringLiteral("ana");
            e.estacion = QStringLiteral("lab-01");
            e.accion = accion;
            e.contenidoAnterior = antes.isEmpty() ? QString() : Sha256(antes);
            e.contenido = despues.isEmpty() ? QString() : Sha256(despues);
            e.detalles = detalles;
            e.cambios = cambios;
            e.huellaAnterior = entradas.isEmpty() ? HuellaInicial() : entradas.back().huella;
            e.huella = HuellaDe(e);
            entradas.append(e);
            if (!despues.isEmpty() && std::none_of(contenidos.cbegin(), contenidos.cend(), [&](const auto &c) {
                    return std::get<0>(c) == e.contenido;
                }))
                contenidos.append({e.contenido, e.secuencia, despues});
        };
        agrega(ClaveAccion(Accion::CreacionRegistro), {}, {}, {}, QStringLiteral(R"({"esquema":1})"));
        agrega(ClaveAccion(Accion::Incorporacion), {}, "estudio A", {}, QStringLiteral("{}"));
        agrega(ClaveAccion(Accion::Guardado), "estudio A", "estudio B",
               {TCambio{1, QStringLiteral("Fecha"), QStringLiteral("1"), QStringLiteral("2")},
                TCambio{2, QStringLiteral("Celda columna 1, fila 1"), QStringLiteral("99"), QStringLiteral("98")}},
               QStringLiteral("{}"));
        agrega(ClaveAccion(Accion::Impresion), {}, "estudio B", {}, QStringLiteral("{}"));
    }

    // As the stores give them: the contents kept, then the entries. porPaginas: one entry
    // a page, each after the contents that name it, the check keeping nothing it may ask
    // again (as over a record larger than what it keeps).
    std::optional<TAlteracion> verifica(bool porPaginas = false) const
    {
        VerificaCadena v(porPaginas ? VerificaCadena::TLimites{0, 0} : VerificaCadena::TLimites());
        QList<VerificaCadena::TContenido> guardados;
        for (const auto &[clave, entrada, bytes] : contenidos)
            guardados.append({ClaveDeContenido(clave), entrada, bytes});
        std::sort(guardados.begin(), guardados.end(), [](const auto &a, const auto &b) { return a.entrada < b.entrada; });
        if (!porPaginas) {
            v.contenidos(guardados);
            v.pagina(entradas);
        } else {
            const auto fila = [this](const QString &clave) {
                return std::find_if(contenidos.cbegin(), contenidos.cend(),
                                    [&](const auto &c) { return std::get<0>(c) == clave; });
            };
            v.consulta({[=, this](const QString &clave) {
                            const auto c = fila(clave);
                            return c == contenidos.cend() ? std::nullopt : std::optional(std::get<1>(*c));
                        },
                        [=, this](const QString &clave) {
                            const auto c = fila(clave);
                            return c == contenidos.cend() ? std::nullopt : std::optional(std::get<2>(*c));
                        }});
            qsizetype siguiente = 0;
            const auto hasta = [&](qint64 entrada) {
                QList<VerificaCadena::TContenido> tramo;
                while (siguiente < guardados.size() && guardados[siguiente].entrada <= entrada)
                    tramo << guardados[siguiente++];
                v.contenidos(tramo);
            };
            for (const TEntrada &e : entradas) {
                hasta(e.secuencia);
                v.pagina({e});
            }
            hasta(std::numeric_limits<qint64>::max());
        }
        for (qint64 s : cambiosSueltos)
            v.cambioSinEntrada(s);
        for (const auto &[version, entrada] : esquema)
            v.esquema(version, entrada);
        return v.resultado();
    }
};
} // namespace

class TstRegistro : public QObject {
    Q_OBJECT

private slots:
    // A stored hash must stay valid in every later version of the program (the value
    // was computed apart from this code, from the form FormaCanonica documents).
    void huellaFija()
    {
        QCOMPARE(HuellaDe(entradaDePrueba()), QStringLiteral("0c8c40a395fa153e05f299f37cb4f9f02425c4cc16845f17112a838aac98e054"));
        QCOMPARE(HuellaInicial(), QString(64, QLatin1Char('0')));
        QCOMPARE(Sha256("abc"), QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        // Past what a process hashes with Qt's hash, the same digests from libcrypto.
        const QByteArray mucho(1 << 20, 'x');
        const QString deMucho = Sha256(mucho);
        QCOMPARE(Sha256(mucho), deMucho);
        QCOMPARE(Sha256("abc"), QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        QCOMPARE(HuellaDe(entradaDePrueba()), QStringLiteral("0c8c40a395fa153e05f299f37cb4f9f02425c4cc16845f17112a838aac98e054"));
        Sha256Incremental partes;
        partes.agrega(QByteArrayView(mucho).first(1000));
        partes.agrega(QByteArrayView(mucho).sliced(1000));
        QCOMPARE(QString::fromLatin1(Hexadecimal(partes.resultado())), deMucho);
    }

    void huellaCubreCadaCampo_data()
    {
        QTest::addColumn<std::function<void(TEntrada &)>>("cambio");
        using F = std::function<void(TEntrada &)>;
        QTest::newRow("secuencia") << F([](TEntrada &e) { e.secuencia = 8; });
        QTest::newRow("instante") << F([](TEntrada &e) { e.instante.replace(QLatin1String(".250"), QLatin1String(".251")); });
        QTest::newRow("desplazamiento") << F([](TEntrada &e) { e.desplazamiento = -5 * 3600; });
        QTest::newRow("usuario") << F([](TEntrada &e) { e.usuario = QStringLiteral("Ana"); });
        QTest::newRow("estación") << F([](TEntrada &e) { e.estacion = QStringLiteral("lab-02"); });
        QTest::newRow("acción") << F([](TEntrada &e) { e.accion = ClaveAccion(Accion::Incorporacion); });
        QTest::newRow("contenido anterior") << F([](TEntrada &e) { e.contenidoAnterior.clear(); });
        QTest::newRow("contenido") << F([](TEntrada &e) { e.contenido = Sha256("otro"); });
        QTest::newRow("detalles") << F([](TEntrada &e) { e.detalles.replace(QLatin1String("captura"), QLatin1String("cálculo")); });
        QTest::newRow("huella anterior") << F([](TEntrada &e) { e.huellaAnterior = HuellaInicial(); });
        QTest::newRow("lugar de un cambio") << F([](TEntrada &e) { e.cambios[1].lugar = ClaveCelda(3, 2); });
        QTest::newRow("valor anterior") << F([](TEntrada &e) { e.cambios[1].anterior = QStringLiteral("98.6"); });
        QTest::newRow("valor nuevo") << F([](TEntrada &e) { e.cambios[0].nuevo = QStringLiteral("HPLC-3"); });
        QTest::newRow("orden de un cambio") << F([](TEntrada &e) { e.cambios[1].orden = 3; });
        QTest::newRow("cambios en otro orden") << F([](TEntrada &e) { std::swap(e.cambios[0], e.cambios[1]); });
        QTest::newRow("un cambio menos") << F([](TEntrada &e) { e.cambios.removeLast(); });
        // Text moved from one field to the next: the lengths keep the fields apart.
        QTest::newRow("texto entre campos") << F([](TEntrada &e) {
            e.usuario += e.estacion.left(1);
            e.estacion.remove(0, 1);
        });
        QTest::newRow("valor vacío en otro campo") << F([](TEntrada &e) {
            e.cambios[0].nuevo += e.cambios[0].anterior;
            e.cambios[0].anterior.clear();
        });
    }
    void huellaCubreCadaCampo()
    {
        QFETCH(std::function<void(TEntrada &)>, cambio);
        TEntrada e = entradaDePrueba();
        cambio(e);
        QVERIFY(HuellaDe(e) != entradaDePrueba().huella);
    }

    void cadenaIntegra()
    {
        const Filas filas;
        QCOMPARE(filas.verifica(), std::nullopt);
        QCOMPARE(filas.verifica(true), std::nullopt);
        VerificaCadena v;
        QCOMPARE(v.resultado(), std::optional(TAlteracion{1, MensajesRegistro::CausaFalta}));
    }

    // Each way of tampering with a row, and the entry it must name.
    void cadenaAlterada_data()
    {
        QTest::addColumn<std::function<void(Filas &)>>("altera");
        QTest::addColumn<qint64>("entrada");
        QTest::addColumn<QString>("causa");
        using F = std::function<void(Filas &)>;
        using namespace MensajesRegistro;
        QTest::newRow("un campo de una entrada") << F([](Filas &f) { f.entradas[2].usuario = QStringLiteral("eva"); })
                                                 << qint64(3) << CausaHuella;
        QTest::newRow("una entrada rehecha con su huella")
            << F([](Filas &f) {
                   f.entradas[1].usuario = QStringLiteral("eva");
                   f.entradas[1].huella = HuellaDe(f.entradas[1]);
               })
            << qint64(3) << CausaEnlace;
        QTest::newRow("entrada borrada") << F([](Filas &f) { f.entradas.removeAt(1); }) << qint64(2) << CausaFalta;
        QTest::newRow("última entrada con su contenido borrada")
            << F([](Filas &f) {
                   f.entradas.removeLast();
                   f.entradas.removeLast();
               })
            << qint64(3) << CausaContenidoAjeno;
        QTest::newRow("dos entradas intercambiadas") << F([](Filas &f) {
            std::swap(f.entradas[1].secuencia, f.entradas[2].secuencia);
            std::swap(f.entradas[1], f.entradas[2]);
        }) << qint64(2) << CausaEnlace;
        QTest::newRow("el valor de un cambio") << F([](Filas &f) { f.entradas[2].cambios[1].nuevo = QStringLiteral("99"); })
                                               << qint64(3) << CausaHuella;
        QTest::newRow("un cambio borrado") << F([](Filas &f) { f.entradas[2].cambios.removeFirst(); }) << qint64(3)
                                           << CausaHuella;
        QTest::newRow("cambios intercambiados") << F([](Filas &f) {
            std::swap(f.entradas[2].cambios[0].orden, f.entradas[2].cambios[1].orden);
            std::swap(f.entradas[2].cambios[0], f.entradas[2].cambios[1]);
        }) << qint64(3) << CausaHuella;
        QTest::newRow("cambio de una entrada que no está") << F([](Filas &f) { f.cambiosSueltos << 9; }) << qint64(9)
                                                           << CausaCambiosSueltos;
        QTest::newRow("contenido alterado") << F([](Filas &f) { std::get<2>(f.contenidos[0]) = "estudio A'"; })
                                            << qint64(2) << CausaContenidoAlterado;
        QTest::newRow("contenido borrado") << F([](Filas &f) { f.contenidos.removeFirst(); }) << qint64(2)
                                           << CausaContenidoFalta;
        QTest::newRow("contenido atribuido a otra entrada") << F([](Filas &f) { std::get<1>(f.contenidos[1]) = 4; })
                                                            << qint64(3) << CausaContenidoAjeno;
        QTest::newRow("contenido que nadie cita")
            << F([](Filas &f) { f.contenidos.append({Sha256("suelto"), 4, "suelto"}); }) << qint64(4)
            << CausaContenidoAjeno;
        QTest::newRow("fila del esquema cambiada") << F([](Filas &f) { f.esquema[0].first = 2; }) << qint64(1)
                                                   << CausaEsquema;
        QTest::newRow("fila del esquema borrada") << F([](Filas &f) { f.esquema.clear(); }) << qint64(1) << CausaEsquema;
        QTest::newRow("la primera entrada borrada") << F([](Filas &f) { f.entradas.removeFirst(); }) << qint64(1)
                                                    << CausaFalta;
    }
    // A change made outside the program carries its changes as a save does: the chain's
    // check derives them again from the two contents, with the chain otherwise intact.
    void cambiosDerivados_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<bool>("propios");
        for (Accion a : {Accion::Guardado, Accion::CambioExterno}) {
            QTest::addRow("%s, sus cambios", qPrintable(ClaveAccion(a))) << ClaveAccion(a) << true;
            QTest::addRow("%s, otros cambios", qPrintable(ClaveAccion(a))) << ClaveAccion(a) << false;
        }
    }
    void cambiosDerivados()
    {
        QFETCH(QString, accion);
        QFETCH(bool, propios);
        const QByteArray antes = EscribeW07(EjemploResuelto());
        const QByteArray despues = EjemploConValor(QStringLiteral("80"));
        QList<TCambio> cambios = ComparaEstudios(LeeW07(antes), LeeW07(despues));
        if (!propios)
            cambios[0].nuevo = QStringLiteral("81");
        QList<TEntrada> entradas;
        const auto agrega = [&](const QString &a, const QByteArray &de, const QByteArray &a_, const QString &detalles) {
            TEntrada e;
            e.secuencia = entradas.size() + 1;
            e.instante = QStringLiteral("2027-01-04T10:00:0%1.000Z").arg(e.secuencia);
            e.usuario = QStringLiteral("ana");
            e.accion = a;
            e.contenidoAnterior = de.isEmpty() ? QString() : Sha256(de);
            e.contenido = a_.isEmpty() ? QString() : Sha256(a_);
            e.detalles = detalles;
            e.huellaAnterior = entradas.isEmpty() ? HuellaInicial() : entradas.back().huella;
            if (a == accion)
                e.cambios = cambios;
            e.huella = HuellaDe(e);
            entradas << e;
        };
        agrega(ClaveAccion(Accion::CreacionRegistro), {}, {}, QStringLiteral(R"({"esquema":1})"));
        agrega(ClaveAccion(Accion::Incorporacion), {}, antes, QStringLiteral("{}"));
        agrega(accion, antes, despues, QStringLiteral(R"({"motivo":"corregido"})"));
        VerificaCadena v;
        // As the stores read them: the contents kept, then the entries.
        v.contenidos({{Sha256De(antes), 2, antes}, {Sha256De(despues), 3, despues}});
        v.pagina(entradas);
        v.esquema(1, 1);
        if (propios)
            QCOMPARE(v.resultado(), std::nullopt);
        else
            QCOMPARE(v.resultado(), std::optional(TAlteracion{3, MensajesAncla::CausaCambiosDistintos}));
    }

    void cadenaAlterada()
    {
        QFETCH(std::function<void(Filas &)>, altera);
        QFETCH(qint64, entrada);
        QFETCH(QString, causa);
        Filas filas;
        altera(filas);
        const std::optional<TAlteracion> a = filas.verifica();
        QVERIFY(a);
        QCOMPARE(a->entrada, entrada);
        QCOMPARE(a->causa, causa);
        QCOMPARE(a->mensaje(), QStringLiteral("Registro alterado en la entrada %1: %2").arg(entrada).arg(causa));
        QCOMPARE(filas.verifica(true), a);
    }

    void comparaEstudios_data()
    {
        QTest::addColumn<TEstudio>("antes");
        QTest::addColumn<TEstudio>("despues");
        QTest::addColumn<QStringList>("cambios"); // "lugar|anterior|nuevo"

        const TEstudio base = EstudioDePrueba({{"100", "101"}, {"98", "99"}, {"95", "96"}});
        QTest::newRow("iguales") << base << base << QStringList{};
        TEstudio e = base;
        e.emetodo = QStringLiteral("HPLC-2");
        e.stgdatos.fijaCelda(3, 2, QStringLiteral("97"));
        e.stgdatos.fijaCelda(2, 0, QStringLiteral("40 °C"));
        e.stgdatos.fijaCelda(0, 1, QStringLiteral("Lote 1"));
        QTest::newRow("campo, encabezado, etiqueta y dato, en ese orden")
            << base << e
            << QStringList{"Nombre del método|Valoración por HPLC|HPLC-2", "Celda columna 2, fila 0|CondTiemp1|40 °C",
                           "Celda columna 0, fila 1|Muestra 1|Lote 1", "Celda columna 3, fila 2|96|97"};
        TEstudio mayor = EstudioDePrueba({{"100", "101"}, {"98", "99"}, {"95", "96"}, {"90", "91"}});
        QTest::newRow("una condición más")
            << base << mayor
            << QStringList{"Número de condiciones|2|3", "Celda columna 4, fila 0||CondTiemp3", "Celda columna 4, fila 1||90",
                           "Celda columna 4, fila 2||91"};
        QTest::newRow("una condición menos")
            << mayor << base
            << QStringList{"Número de condiciones|3|2", "Celda columna 4, fila 0|CondTiemp3|", "Celda columna 4, fila 1|90|",
                           "Celda columna 4, fila 2|91|"};
        // A cell the smaller grid still keeps outside its size is not part of it.
        TEstudio oculto = base;
        oculto.stgdatos.fijaCelda(4, 1, QStringLiteral("90"));
        QTest::newRow("celda fuera de la rejilla") << oculto << mayor
                                                   << QStringList{"Número de condiciones|2|3",
                                                                  "Celda columna 4, fila 0||CondTiemp3",
                                                                  "Celda columna 4, fila 1||90", "Celda columna 4, fila 2||91"};
        const TEstudio pequeno = EstudioDePrueba({{"100", "101"}, {"98", "99"}});
        QTest::newRow("primer guardado") << EstudioVacio() << pequeno
                                         << QStringList{"Nombre del método||Valoración por HPLC",
                                                        "Nombre del analista||Ana Pérez",
                                                        "Fecha||15/12/2026",
                                                        "Número de condiciones||1",
                                                        "Número de replicaciones||2",
                                                        "Celda columna 1, fila 0||Inicial",
                                                        "Celda columna 2, fila 0||CondTiemp1",
                                                        "Celda columna 0, fila 1||Muestra 1",
                                                        "Celda columna 0, fila 2||Muestra 2",
                                                        "Celda columna 1, fila 1||100",
                                                        "Celda columna 1, fila 2||101",
                                                        "Celda columna 2, fila 1||98",
                                                        "Celda columna 2, fila 2||99"};
    }
    void comparaEstudios()
    {
        QFETCH(TEstudio, antes);
        QFETCH(TEstudio, despues);
        QFETCH(QStringList, cambios);
        QStringList obtenidos;
        int orden = 0;
        for (const TCambio &c : ComparaEstudios(antes, despues)) {
            QCOMPARE(c.orden, ++orden);
            obtenidos << QStringList{c.lugar, c.anterior, c.nuevo}.join(QLatin1Char('|'));
        }
        COMPARA_LISTAS(obtenidos, cambios);
    }

    void direccion_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("leida"); // motor|ruta or usuario@anfitrion:puerto/base|opciones
        QTest::addColumn<QString>("error");

        const QString invalida = MensajesRegistro::DireccionInvalida;
        QTest::newRow("sqlite") << "sqlite:/var/lib/lab/registro.sqlite" << "sqlite|/var/lib/lab/registro.sqlite" << "";
        QTest::newRow("sqlite relativo") << "sqlite:reg.sqlite"
                                         << "sqlite|" + QDir::current().absoluteFilePath("reg.sqlite") << "";
        QTest::newRow("sqlite sin ruta") << "sqlite:" << "" << invalida.arg("«sqlite:»");
        QTest::newRow("postgresql") << "postgresql://ana@servidor:5433/registro" << "pg|ana@servidor:5433/registro|" << "";
        QTest::newRow("postgres, sin usuario ni puerto") << "postgres://servidor/registro" << "pg|@servidor:-1/registro|"
                                                          << "";
        QTest::newRow("socket en la consulta")
            << "postgresql://ana@/registro?host=/run/lab&port=5499" << "pg|ana@/run/lab:5499/registro|" << "";
        QTest::newRow("otras opciones de libpq") << "postgresql://ana@servidor/registro?sslmode=require&connect_timeout=3"
                                                 << "pg|ana@servidor:-1/registro|sslmode=require,connect_timeout=3" << "";
        QTest::newRow("usuario codificado") << "postgresql://ana%20p@servidor/reg%C3%ADstro"
                                            << "pg|ana p@servidor:-1/regístro|" << "";
        QTest::newRow("contraseña") << "postgresql://ana:s3creto@servidor/registro" << ""
                                    << MensajesRegistro::ConContrasena;
        QTest::newRow("contraseña vacía") << "postgresql://ana:@servidor/registro" << "" << MensajesRegistro::ConContrasena;
        QTest::newRow("contraseña en la consulta") << "postgresql://ana@servidor/registro?password=s3creto" << ""
                                                   << MensajesRegistro::ConContrasena;
        QTest::newRow("esquema desconocido, contraseña oculta")
            << "mysql://ana:s3creto@servidor/registro" << "" << invalida.arg("«mysql://ana:…@servidor/registro»");
        QTest::newRow("puerto no numérico") << "postgresql://ana@servidor/registro?port=x" << ""
                                            << MensajesRegistro::OpcionInvalida.arg(
                                                   "«postgresql://ana@servidor/registro?port=x»", "port");
        QTest::newRow("opción con punto y coma")
            << "postgresql://ana@servidor/registro?sslmode=a;b" << ""
            << MensajesRegistro::OpcionInvalida.arg("«postgresql://ana@servidor/registro?sslmode=a;b»", "sslmode");
        QTest::newRow("nada") << "" << "" << invalida.arg("«»");
    }
    void direccion()
    {
        QFETCH(QString, texto);
        QFETCH(QString, leida);
        QFETCH(QString, error);
        TDireccionRegistro d;
        const QString mensaje = MensajeDeError([&] { d = LeeDireccionRegistro(texto); });
        QCOMPARE(mensaje, error.isEmpty() ? QString() : error);
        QVERIFY(!mensaje.contains(QLatin1String("s3creto")));
        if (!error.isEmpty())
            return;
        QStringList opciones;
        for (const auto &[clave, valor] : d.opciones)
            opciones << clave + QLatin1Char('=') + valor;
        const QString obtenida = d.motor == TDireccionRegistro::Motor::Sqlite
            ? QStringLiteral("sqlite|") + d.ruta
            : QStringLiteral("pg|%1@%2:%3/%4|%5").arg(d.usuario, d.anfitrion).arg(d.puerto).arg(d.baseDatos,
                                                                                        opciones.join(QLatin1Char(',')));
        QCOMPARE(obtenida, leida);
    }

    // The command line, then the environment, then the settings, then the default.
    void direccionElegida()
    {
        QTemporaryDir datos;
        qputenv("XDG_DATA_HOME", QFile::encodeName(datos.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(datos.path()));
        qunsetenv("ESTABILIDAD_REGISTRO");
        QSettings().remove(ClaveDireccionRegistro);
        QCOMPARE(EligeDireccion({}).texto, QStringLiteral("sqlite:") + RutaRegistroPredeterminada());
        QVERIFY(RutaRegistroPredeterminada().startsWith(datos.path()));
        QSettings().setValue(ClaveDireccionRegistro, QStringLiteral("sqlite:/ajustes.sqlite"));
        QCOMPARE(EligeDireccion({}).texto, QStringLiteral("sqlite:/ajustes.sqlite"));
        qputenv("ESTABILIDAD_REGISTRO", "postgresql://ana@servidor/registro");
        QCOMPARE(EligeDireccion({}).texto, QStringLiteral("postgresql://ana@servidor/registro"));
        QCOMPARE(EligeDireccion(QStringLiteral("sqlite:/linea.sqlite")).texto, QStringLiteral("sqlite:/linea.sqlite"));
        qunsetenv("ESTABILIDAD_REGISTRO");
        QSettings().remove(ClaveDireccionRegistro);
    }

    // Reasons are required unless the laboratory's own settings say otherwise; a user's
    // setting does not loosen the rule.
    void motivoObligatorio()
    {
        QTemporaryDir sistema, usuario;
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, sistema.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, usuario.path());
        QVERIFY(MotivoObligatorioEnLaboratorio());
        QSettings().setValue(ClaveMotivoObligatorio, false);
        QVERIFY(MotivoObligatorioEnLaboratorio());
        QSettings(QSettings::SystemScope, QCoreApplication::organizationName(), QCoreApplication::applicationName())
            .setValue(ClaveMotivoObligatorio, QStringLiteral("false"));
        QVERIFY(!MotivoObligatorioEnLaboratorio());
        QSettings().remove(ClaveMotivoObligatorio);
    }

    void fechaHoraLocal_data()
    {
        QTest::addColumn<QString>("instante");
        QTest::addColumn<int>("desplazamiento");
        QTest::addColumn<QString>("local");
        QTest::newRow("al oeste, otro día") << "2026-12-15T03:31:02.250Z" << -6 * 3600 << "2026-12-14 21:31:02 -06:00";
        QTest::newRow("UTC") << "2026-12-15T16:31:02.000Z" << 0 << "2026-12-15 16:31:02 +00:00";
        QTest::newRow("media hora al este") << "2026-12-15T16:31:02.000Z" << 5 * 3600 + 1800
                                            << "2026-12-15 22:01:02 +05:30";
    }
    void fechaHoraLocal()
    {
        QFETCH(QString, instante);
        QFETCH(int, desplazamiento);
        QFETCH(QString, local);
        QCOMPARE(FechaHoraLocal(instante, desplazamiento), local);
    }

    // One row per change, an issue as what and its verdict; values escaped for the tabs.
    void historial()
    {
        TEntrada guardado = entradaDePrueba();
        guardado.cambios[1].nuevo = QStringLiteral("99\t5");
        TEntrada impresion;
        impresion.secuencia = 8;
        impresion.instante = guardado.instante;
        impresion.usuario = QStringLiteral("eva");
        impresion.accion = ClaveAccion(Accion::Impresion);
        impresion.detalles =
            QStringLiteral(R"({"emitido":"página de resultados","veredicto":["CondTiemp1: LA MUESTRA ES ESTABLE","CondTiemp2: LA MUESTRA ES INESTABLE"]})");
        COMPARA_LISTAS(LineasHistorial(FilasHistorial({impresion, guardado})),
                       (QStringList{MensajesRegistro::CabeceraHistorial,
                                    "2026-12-15 16:31:02 +00:00\teva\timpresión\tpágina de resultados\t\t"
                                    "CondTiemp1: LA MUESTRA ES ESTABLE; CondTiemp2: LA MUESTRA ES INESTABLE\t",
                                    "2026-12-15 10:31:02 -06:00\tana\tguardado\tNombre del método\tHPLC\tHPLC-2\t"
                                    "error de captura",
                                    "2026-12-15 10:31:02 -06:00\tana\tguardado\tCelda columna 2, fila 3\t98.5\t99\\t5\t"
                                    "error de captura"}));
    }

    // The history shows the words of the keys it knows and any other key as it is stored
    // (a later program's action or place); no two values share a key.
    void palabrasDeLasClaves()
    {
        TEntrada conocida = entradaDePrueba();
        TEntrada futura = entradaDePrueba();
        futura.accion = QStringLiteral("revisión por pares");
        futura.cambios = {TCambio{1, QStringLiteral("Lote"), QStringLiteral("A"), QStringLiteral("B")}};
        const QList<TFilaHistorial> filas = FilasHistorial({conocida, futura});
        QCOMPARE(filas.size(), 3);
        QCOMPARE((QStringList{filas[0].accion, filas[0].lugar, filas[1].lugar}),
                 (QStringList{PalabrasRegistro::Guardado, PalabrasRegistro::Metodo, PalabrasRegistro::Celda.arg(2).arg(3)}));
        QCOMPARE((QStringList{filas[2].accion, filas[2].lugar}), (QStringList{futura.accion, QStringLiteral("Lote")}));

        QSet<QString> claves;
        for (int a = int(Accion::CreacionRegistro); a <= int(Accion::CriterioAceptacion); ++a) {
            QCOMPARE(AccionDeClave(ClaveAccion(Accion(a))), std::optional<Accion>(Accion(a)));
            claves.insert(ClaveAccion(Accion(a)));
        }
        QCOMPARE(claves.size(), int(Accion::CriterioAceptacion) + 1);
        for (Rol r : {Rol::Analista, Rol::Revisor, Rol::Aprobador, Rol::Administrador})
            QCOMPARE(RolDeClave(ClaveRol(r)), std::optional<Rol>(r));
        for (Significado s : {Significado::Realizado, Significado::Revisado, Significado::Aprobado})
            QCOMPARE(SignificadoDeClave(ClaveSignificado(s)), std::optional<Significado>(s));
    }

    void veredicto()
    {
        COMPARA_LISTAS(VeredictoDe(CalculaEstudio(EjemploResuelto())), (QStringList{"CondTiemp1: LA MUESTRA ES ESTABLE", "CondTiemp2: LA MUESTRA ES INESTABLE"}));
    }

    // Every file's verification ends with its signatures, or with "sin firmas".
    void lineasVerificacion()
    {
        TEstadoArchivo estado;
        COMPARA_LISTAS(LineasVerificacion("e.w07", estado), (QStringList{"e.w07: no registrado", "e.w07: sin firmas"}));
        estado.situacion = Situacion::Registrado;
        estado.entrada = entradaDePrueba();
        estado.entrada->accion = ClaveAccion(Accion::Incorporacion);
        const QString registrado = "e.w07: registrado (incorporado por ana en lab-01, 2026-12-15 10:31:02 -06:00)";
        COMPARA_LISTAS(LineasVerificacion("e.w07", estado), (QStringList{registrado, "e.w07: sin firmas"}));
        estado.firmas = FirmasDePrueba(2).firmas;
        COMPARA_LISTAS(LineasVerificacion("e.w07", estado),
                       (QStringList{registrado, "e.w07: Realizado por: Ana Pérez (ana), 2026-12-15 10:31:02 -06:00",
                                    "e.w07: Revisado por: Eva Ruiz (eva), 2026-12-15 11:05:40 -06:00"}));
        // An altered history shows none.
        estado.alteracion = TAlteracion{3, MensajesRegistro::CausaHuella};
        COMPARA_LISTAS(LineasVerificacion("e.w07", estado),
                       (QStringList{registrado, "e.w07: Registro alterado en la entrada 3: " + MensajesRegistro::CausaHuella,
                                    "e.w07: sin firmas"}));
        estado.situacion = Situacion::VersionAnterior;
        COMPARA_LISTAS(LineasVerificacion("e.w07", estado),
                       (QStringList{"e.w07: versión anterior (reemplazada por ana en lab-01, 2026-12-15 10:31:02 -06:00)",
                                    "e.w07: Registro alterado en la entrada 3: " + MensajesRegistro::CausaHuella,
                                    "e.w07: sin firmas"}));
    }
};

ESTABILIDAD_PRUEBA_NUCLEO(TstRegistro)
#include "tst_registro.moc"
