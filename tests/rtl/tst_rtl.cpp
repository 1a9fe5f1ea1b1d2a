// Number forms, the general number format, code page 1252 and the full-stop rule.
#include "core/rtl/Conversiones.h"
#include "core/rtl/Cp1252.h"
#include "core/rtl/ErrorAplicacion.h"
#include "core/rtl/FormatoGeneral.h"

#include <QTest>
#include <cfloat>
#include <cmath>

// The decimal separator is process-wide state, so the tests that read or write decimals fix it
// themselves. For text that must be refused, the exact message is compared as well as the fact of
// the error.
class TstRtl : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test and every data row, so no separator carries over to the next one.
    void cleanup() { FijaSeparadorDecimal(std::nullopt); }

    void strToInt_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<int>("valor");
        QTest::newRow("decimal") << "3" << true << 3;
        QTest::newRow("blancos delante") << " 3" << true << 3;
        // Blanks are accepted in front of an integer but not behind it. StrToFloat is more lenient
        // and takes them on both sides.
        QTest::newRow("blanco detras") << "3 " << false << 0;
        QTest::newRow("signo mas") << "+3" << true << 3;
        QTest::newRow("negativo") << "-12" << true << -12;
        QTest::newRow("dolar hex") << "$A" << true << 10;
        QTest::newRow("0x hex") << "0x1F" << true << 31;
        QTest::newRow("0X hex") << "0X1f" << true << 31;
        // Hexadecimal text gives the 32-bit pattern and not a magnitude: with every bit set the
        // int is -1. One bit more, in the next row, no longer fits and is refused.
        QTest::newRow("hex 32 bits") << "$FFFFFFFF" << true << -1;
        QTest::newRow("hex 33 bits") << "$100000000" << false << 0;
        QTest::newRow("vacio") << "" << false << 0;
        QTest::newRow("letra") << "a" << false << 0;
        QTest::newRow("solo signo") << "-" << false << 0;
        QTest::newRow("solo dolar") << "$" << false << 0;
        QTest::newRow("maximo") << "2147483647" << true << 2147483647;
        // The lowest int is written through a long long because 2147483648 without its sign does
        // not fit in an int. The rows around it try the largest value and the first one beyond it.
        QTest::newRow("minimo") << "-2147483648" << true << int(-2147483648LL);
        QTest::newRow("mas de 32 bits") << "2147483648" << false << 0;
        QTest::newRow("decimal con punto") << "1.5" << false << 0;
        QTest::newRow("tabulador") << "\t3" << false << 0;
    }
    void strToInt()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(int, valor);
        if (valido) {
            // A wrongly refused text throws. Catching it here puts its message into the failure
            // instead of letting the exception leave the test.
            try {
                QCOMPARE(StrToInt(texto), valor);
            } catch (const ErrorAplicacion &e) {
                QFAIL(qPrintable(e.mensaje()));
            }
        } else {
            try {
                StrToInt(texto);
                // Reached when no error was thrown. Without it, text accepted by mistake would
                // pass unnoticed.
                QFAIL("se esperaba un error");
            } catch (const ErrorAplicacion &e) {
                // The text goes through CitaEnMensaje here too, since the message shows control
                // characters as escapes: the tab row is quoted as \t3.
                QCOMPARE(e.mensaje(), QStringLiteral("'%1' is not a valid integer value").arg(CitaEnMensaje(texto)));
            }
        }
    }

    void strToFloat_data()
    {
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<double>("valor");
        QTest::newRow("punto") << "." << "1.5" << true << 1.5;
        QTest::newRow("coma") << "," << "1,5" << true << 1.5;
        // A separator with no digits at all reads as zero, whereas an exponent with no digits
        // before or after it is refused.
        QTest::newRow("separador solo") << "." << "." << true << 0.0;
        QTest::newRow("exponente") << "." << "1e3" << true << 1000.0;
        QTest::newRow("exponente signo") << "." << "-2.5E-2" << true << -0.025;
        QTest::newRow("blancos") << "." << " 2.5 " << true << 2.5;
        QTest::newRow("sin entero") << "." << ".5" << true << 0.5;
        QTest::newRow("sin decimales") << "." << "5." << true << 5.0;
        QTest::newRow("dos separadores") << "." << "1.2.3" << false << 0.0;
        QTest::newRow("exponente sin digitos") << "." << "1e" << false << 0.0;
        QTest::newRow("solo exponente") << "." << "e3" << false << 0.0;
        QTest::newRow("vacio") << "." << "" << false << 0.0;
        QTest::newRow("letras") << "." << "abc" << false << 0.0;
        QTest::newRow("tabulador") << "." << "1\t" << false << 0.0;

        // The other separator, from a study written on a computer that uses it.
        QTest::newRow("coma bajo punto") << "." << "1,5" << true << 1.5;
        QTest::newRow("punto bajo coma") << "," << "1.5" << true << 1.5;
        QTest::newRow("coma con exponente") << "." << "-2,5E-2" << true << -0.025;
        QTest::newRow("punto con exponente") << "," << "+1.5e3" << true << 1500.0;
        QTest::newRow("coma sin entero") << "." << ",5" << true << 0.5;
        QTest::newRow("punto sin decimales") << "," << "5." << true << 5.0;
        QTest::newRow("coma sola") << "." << "," << true << 0.0;
        // Four digits after the comma cannot be a thousands group, so the comma is taken as the
        // decimal separator and the value is 1.2345.
        QTest::newRow("coma cuatro decimales") << "." << "1,2345" << true << 1.2345;
        QTest::newRow("coma dos decimales") << "." << "12,50" << true << 12.5;
        // Three digits follow the point, but four come before it, and a leading group has at most
        // three. So this is read as a decimal number too.
        QTest::newRow("punto cuatro enteros") << "," << "1234.567" << true << 1234.567;
        QTest::newRow("coma con blancos") << "." << " 100,25 " << true << 100.25;
        // An exponent rules out a thousands grouping, so 1,234e2 is 1.234 * 100 = 123.4, while
        // 1,234 without it would have the refused form.
        QTest::newRow("miles con exponente") << "." << "1,234e2" << true << 123.4;
        // A thousands grouping to this user: refused as before.
        QTest::newRow("miles") << "." << "1,000" << false << 0.0;
        // The refused form is one to three digits, the other separator and exactly three digits,
        // with or without a sign or blanks around it. It could mean 123456 or 123.456, and a wrong
        // guess would be out by a factor of a thousand.
        QTest::newRow("miles tres y tres") << "." << "123,456" << false << 0.0;
        QTest::newRow("miles con punto") << "," << "-12.500" << false << 0.0;
        QTest::newRow("miles con blancos") << "," << " +1.234 " << false << 0.0;
        // The form alone decides: 0,125 is refused although no one groups thousands after a zero.
        QTest::newRow("cero y tres decimales") << "." << "0,125" << false << 0.0;
        // More than one separator, or the user's own beside the other: refused as before.
        QTest::newRow("coma y punto") << "." << "1.234,5" << false << 0.0;
        QTest::newRow("punto y coma") << "," << "1.234,5" << false << 0.0;
        QTest::newRow("dos comas") << "." << "1,5,0" << false << 0.0;
        QTest::newRow("dos puntos bajo coma") << "," << "1.5.0" << false << 0.0;
        QTest::newRow("coma y letra") << "." << "1,5a" << false << 0.0;
        QTest::newRow("coma y tabulador") << "." << "1,5\t" << false << 0.0;
    }
    void strToFloat()
    {
        QFETCH(QString, separador);
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(double, valor);
        // Each row's separator is a text of one character. front needs it not to be empty.
        FijaSeparadorDecimal(separador.front());
        if (valido) {
            try {
                QCOMPARE(StrToFloat(texto), valor);
            } catch (const ErrorAplicacion &e) {
                QFAIL(qPrintable(e.mensaje()));
            }
        } else {
            try {
                StrToFloat(texto);
                QFAIL("se esperaba un error");
            } catch (const ErrorAplicacion &e) {
                QCOMPARE(e.mensaje(), QStringLiteral("'%1' is not a valid floating point value").arg(CitaEnMensaje(texto)));
            }
        }
    }

    void strToFloatDesborde()
    {
        FijaSeparadorDecimal(QLatin1Char('.'));
        try {
            // 1e400 is well formed but beyond the largest double, about 1.8e308, so it gets a
            // message of its own and not the one for invalid text.
            StrToFloat(QStringLiteral("1e400"));
            QFAIL("se esperaba un error");
        } catch (const ErrorAplicacion &e) {
            QCOMPARE(e.mensaje(), QStringLiteral("Floating point overflow"));
        }
        // Too small is not an error: the value simply becomes zero.
        QCOMPARE(StrToFloat(QStringLiteral("1e-400")), 0.0);
        try {
            // The comma is the other separator here. The overflow must still be reported as such
            // after the text has been accepted with it, and not turn into invalid text.
            StrToFloat(QStringLiteral("1,5e400"));
            QFAIL("se esperaba un error");
        } catch (const ErrorAplicacion &e) {
            QCOMPARE(e.mensaje(), QStringLiteral("Floating point overflow"));
        }
    }

    void citaEnMensaje_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("cita");
        const QString a80(80, QLatin1Char('a'));
        // One character outside the basic plane, which QString stores as two units. It shows
        // whether the limit counts characters or units.
        const QString cara = QString::fromUcs4(U"\U0001F600");
        QTest::newRow("vacio") << "" << "";
        QTest::newRow("corto") << "Análisis € \\n" << "Análisis € \\n";
        QTest::newRow("80 caracteres") << a80 << a80;
        // The limit is 80 characters of quoted text, and the ellipsis comes on top of them.
        QTest::newRow("81 caracteres") << a80 + "b" << a80 + "…";
        QTest::newRow("salto de linea") << "1\n2" << "1\\n2";
        QTest::newRow("CR LF y tabulador") << "a\r\n\tb" << "a\\r\\n\\tb";
        QTest::newRow("otros controles") << QString("\x01\x1b\x7f") + QChar(0x85) + QChar(0)
                                         << "\\x01\\x1B\\x7F\\x85\\x00";
        QTest::newRow("separador de linea") << QString(QChar(0x2028)) << "\\u2028";
        QTest::newRow("marca de direccion") << QString("x") + QChar(0x202E) + "y" << "x\\u202Ey";
        // Half a surrogate pair is not a character and is escaped, while the complete pair in the
        // next row is kept as it is.
        QTest::newRow("sustituto suelto") << QString(QChar(0xD800)) + "a" << "\\uD800a";
        QTest::newRow("par sustituto cuenta uno") << a80.left(79) + cara << a80.left(79) + cara;
        QTest::newRow("par sustituto y mas") << a80.left(79) + cara + "b" << a80.left(79) + cara + "…";
        // The length is measured after escaping: 78 letters and the two characters of \n make
        // exactly 80. In the next row 79 + 2 = 81, so the whole escape gives way to the ellipsis
        // and no lone backslash is left.
        QTest::newRow("escape al final cabe") << a80.left(78) + "\n" << a80.left(78) + "\\n";
        QTest::newRow("escape no se parte") << a80.left(79) + "\n" << a80.left(79) + "…";
    }
    void citaEnMensaje()
    {
        QFETCH(QString, texto);
        QFETCH(QString, cita);
        QCOMPARE(CitaEnMensaje(texto), cita);
    }

    void mensajesDeUnaLinea()
    {
        FijaSeparadorDecimal(QLatin1Char('.'));
        // The one wrong character comes last, after a million digits. The message must still be
        // short: 80 digits, with the ellipsis inside the quotes.
        const QString largo = QString(1'000'000, QLatin1Char('9')) + QLatin1Char('x');
        try {
            StrToInt(largo);
            QFAIL("se esperaba un error");
        } catch (const ErrorAplicacion &e) {
            QCOMPARE(e.mensaje(), "'" + QString(80, QLatin1Char('9')) + "…' is not a valid integer value");
        }
        try {
            StrToFloat(QStringLiteral("1.5\n2"));
            QFAIL("se esperaba un error");
        } catch (const ErrorAplicacion &e) {
            QCOMPARE(e.mensaje(), QStringLiteral("'1.5\\n2' is not a valid floating point value"));
        }
    }

    // The format keeps six significant digits and drops trailing zeros. Small values stay plain
    // down to 0.0001 and turn scientific at 0.00001, and large ones turn scientific when they need
    // more than six digits before the separator.
    void formatoGeneral_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("99.8333") << 99.0 + 5.0 / 6.0 << "99.8333";
        QTest::newRow("0.000123456") << 0.000123456 << "0.000123456";
        QTest::newRow("1.23E-5") << 0.0000123 << "1.23E-5";
        QTest::newRow("1.23457E6") << 1234567.0 << "1.23457E6";
        // 100.0625 is exact in binary, so this is a true tie. It rounds up, where rounding half to
        // even would give 100.062.
        QTest::newRow("mitad hacia arriba") << 100.0625 << "100.063";
        QTest::newRow("entero") << 99.0 << "99";
        QTest::newRow("cero") << 0.0 << "0";
        QTest::newRow("negativo") << -3.4739847 << "-3.47398";
        QTest::newRow("1.0101") << 100.0 / 99.0 << "1.0101";
        QTest::newRow("4E-5") << 0.00004 << "4E-5";
        // Rounding comes before the choice of form: 999999.5 rounds to 1000000, which has seven
        // digits, so it is written as 1E6.
        QTest::newRow("999999.5 sube de exponente") << 999999.5 << "1E6";
        QTest::newRow("seis cifras enteras") << 123456.0 << "123456";
        QTest::newRow("0.001") << 0.001 << "0.001";
        QTest::newRow("0.0001 plano") << 0.0001 << "0.0001";
        QTest::newRow("0.00001 cientifico") << 0.00001 << "1E-5";
        QTest::newRow("grande") << 1.5e300 << "1.5E300";
        QTest::newRow("0.666667") << 2.0 / 3.0 << "0.666667";
        QTest::newRow("1.5E-5") << 1.5e-5 << "1.5E-5";

        // Half up on the binary value itself, not on its shortest decimal text.
        QTest::newRow("100.0015 guardado bajo la mitad") << 100.0015 << "100.001";
        // The stored double lies slightly below 2099.395. Rounded to 17 digits it would look like
        // a tie and then go up, so the digits have to come from the exact binary value in a single
        // rounding.
        QTest::newRow("17 cifras no bastan") << 2099.395 << "2099.39";
        QTest::newRow("17 cifras no bastan, negativo") << -2099.395 << "-2099.39";
        // Rounding down leaves 0.000845950, and the final zero is then dropped.
        QTest::newRow("bajo la mitad, cero final") << 0.0008459505 << "0.00084595";
        QTest::newRow("bajo la mitad, cientifico") << 7.965855e-5 << "7.96585E-5";
        QTest::newRow("12.34565 bajo la mitad") << 12.34565 << "12.3456";
        QTest::newRow("0.0001234565 sobre la mitad") << 0.0001234565 << "0.000123457";
        QTest::newRow("empate exacto entero") << 1234565.0 << "1.23457E6";
        QTest::newRow("empate exacto 123456.5") << 123456.5 << "123457";
        // nextafter gives the closest double below the tie, the smallest step that must already
        // turn the result from 123457 to 123456.
        QTest::newRow("justo bajo 123456.5") << std::nextafter(123456.5, 0.0) << "123456";
        // 2 to the power -10 is exactly 0.0009765625, seven significant digits ending in 5, so it
        // is another true tie and rounds up.
        QTest::newRow("empate exacto 2^-10") << std::ldexp(1.0, -10) << "0.000976563";
        QTest::newRow("empate exacto 1.234565E20") << 1.234565e20 << "1.23457E20";
        QTest::newRow("justo bajo 1.234565E20") << std::nextafter(1.234565e20, 0.0) << "1.23456E20";
        QTest::newRow("justo sobre 1.234565E20") << std::nextafter(1.234565e20, 1e300) << "1.23457E20";
        QTest::newRow("1.234565E300 bajo la mitad") << 1.234565e300 << "1.23456E300";
        QTest::newRow("1.234565E-300 bajo la mitad") << 1.234565e-300 << "1.23456E-300";
        QTest::newRow("9999995 sube de exponente") << 9999995.0 << "1E7";
        // The carry runs through all the nines, 0.000999999|5 becoming 0.00100000, so the power of
        // ten has to be adjusted after rounding.
        QTest::newRow("0.0009999995 pasa a plano") << 0.0009999995 << "0.001";
        QTest::newRow("maximo") << DBL_MAX << "1.79769E308";
        // The smallest positive double is often shortened to 5E-324, but here six digits of its
        // real value are expected. The next row is three times that value, 1.48220E-323 before its
        // zero is dropped.
        QTest::newRow("subnormal minimo") << std::nextafter(0.0, 1.0) << "4.94066E-324";
        QTest::newRow("subnormal") << 1.5e-323 << "1.4822E-323";
    }
    void formatoGeneral()
    {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        FijaSeparadorDecimal(QLatin1Char('.'));
        QCOMPARE(FormatoGeneral(valor), texto);
    }

    void formatoGeneralComa()
    {
        FijaSeparadorDecimal(QLatin1Char(','));
        // The chosen separator has to appear in both forms, plain and scientific.
        QCOMPARE(FormatoGeneral(99.0 + 5.0 / 6.0), QStringLiteral("99,8333"));
        QCOMPARE(FormatoGeneral(0.0000123), QStringLiteral("1,23E-5"));
    }

    void cp1252IdaYVuelta()
    {
        QByteArray todos;
        // Every byte value is tried, including the few that code page 1252 leaves unassigned.
        // Those must also map to characters of their own, or text read from a file would change
        // when written back.
        for (int b = 0; b < 256; ++b)
            todos += char(b);
        QCOMPARE(HaciaCp1252(DesdeCp1252(todos)), todos);
        // The round trip alone would hold for Latin-1 as well. Byte 0x80 becoming the euro sign is
        // what tells code page 1252 from it.
        QCOMPARE(DesdeCp1252(QByteArray("\x80\xe1", 2)), QStringLiteral("€á"));
        QVERIFY(CabeEnCp1252(QStringLiteral("Análisis ñ € ª")));
        QVERIFY(!CabeEnCp1252(QStringLiteral("π")));
    }

    void mensajeConPunto_data()
    {
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("letra") << "Disk full" << "Disk full.";
        QTest::newRow("punto") << "Hecho." << "Hecho.";
        // What counts is the last character: this message starts with quotes but ends in a letter,
        // so it gets the full stop.
        QTest::newRow("comilla") << "'' is not a valid integer value" << "'' is not a valid integer value.";
        // A message ending in a blank is left alone, and the blank is not trimmed either.
        QTest::newRow("blanco") << "Falta capturar algun dato " << "Falta capturar algun dato ";
        QTest::newRow("signo de admiracion") << "Hola!" << "Hola!";
        QTest::newRow("digito") << "I/O error 5" << "I/O error 5.";
    }
    void mensajeConPunto()
    {
        QFETCH(QString, mensaje);
        QFETCH(QString, mostrado);
        QCOMPARE(MensajeConPunto(mensaje), mostrado);
    }
};

// This main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TstRtl)
#include "tst_rtl.moc"
