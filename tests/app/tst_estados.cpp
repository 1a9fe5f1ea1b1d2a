// The command-state table and the completeness check, without any window.
#include "core/shell/EstadoComandos.h"
#include "core/study/ValidaCaptura.h"
#include "core/rtl/ErrorAplicacion.h"
#include "Prueba.h"

#include <QTest>

// Checks the state table, the capture checks and the grid as plain functions, with expected values
// written out by hand. An event's row is turned into text to compare it whole, and the sequence
// tests then feed the state returned by one AplicaFila into the next. The capture tests start from
// a study that is complete, spoil one part of it and expect the failure that part causes. Nothing
// is shared between tests: each builds its own state, study or grid, and each _data slot fills the
// table its namesake slot reads row by row.
Q_DECLARE_METATYPE(Evento)
Q_DECLARE_METATYPE(ControlEstudio)

namespace {
// "SS.-..." one character per group: S on, N off, . unchanged.
QString fila(Evento e)
{
    // The text follows the order of FilaEstados, so a character's position names its group. A row
    // with a group too many or too few changes the length and fails the comparison as well.
    QString s;
    for (Cambio c : FilaEstados(e))
        s += c == Cambio::Activa ? QLatin1Char('S') : c == Cambio::Desactiva ? QLatin1Char('N') : QLatin1Char('.');
    return s;
}

// N conditions of R replicates, every value 100.
TEstudio estudioCompleto(int n, int r)
{
    // The generator ignores both of its indexes, so no cell is empty or non-numeric until a test
    // overwrites it.
    return EstudioDePrueba(n, r, [](int, int) { return QStringLiteral("100"); });
}
} // namespace

class TstEstados : public QObject {
    Q_OBJECT
private slots:
    // The "al inicio" row is the one without a dot: it sets all 13 groups, which is why the
    // sequences below can start from a default state. "Registro", the twelfth group, is switched
    // on there and left alone by the other rows.
    void filas_data()
    {
        QTest::addColumn<Evento>("evento");
        QTest::addColumn<QString>("esperada");
        // Nuevo, Abrir, Cerrar, Guardar, Guardar como, Imprimir, Ventana, Cálculos, Cálculo, Edición, Copia,
        // Registro, Historial
        QTest::newRow("al inicio") << Evento::AlInicio << "SSNNNNNNNNNSN";
        QTest::newRow("despues de Nuevo") << Evento::DespuesDeNuevo << "NNSNN.SS.SS.S";
        // Compared with "despues de Nuevo", a study that was read also switches on Guardar,
        // Guardar como, Imprimir and Cálculo.
        QTest::newRow("estudio leido") << Evento::EstudioLeido << "NNSSSSSSSSS.S";
        // Read by position: characters 4, 5 and 8 are S, so Guardar, Guardar como and Cálculos go
        // on and the other ten groups keep their state.
        QTest::newRow("entrada a la rejilla") << Evento::EntradaRejilla << "...SS..S.....";
        QTest::newRow("tecla en la ultima celda") << Evento::TeclaUltimaCelda << ".....S..S....";
        QTest::newRow("cierra el estudio") << Evento::VentanaEstudioCerrada << "...NNN..NN..N";
        // Ventana and Copia go off here but are dots in the two rows that close the study, because
        // other windows may still need them.
        QTest::newRow("cierra la ultima ventana") << Evento::UltimaVentanaCerrada << "SSNNNNN..NN.N";
        // Same as "cierra el estudio" except for the first two characters: the command also
        // switches Nuevo and Abrir back on.
        QTest::newRow("Cerrar sobre el estudio") << Evento::ComandoCerrarEstudio << "SS.NNN..NN..N";
        QTest::newRow("estudio cambiado") << Evento::EstudioCambiado << "...SS........";
        QTest::newRow("otra ventana abierta") << Evento::HijaAbierta << "..S...S...S..";
    }
    void filas()
    {
        QFETCH(Evento, evento);
        QFETCH(QString, esperada);
        QCOMPARE(fila(evento), esperada);
    }

    void calculosNuncaSeApaga()
    {
        // Once enabled, "Cálculos" stays enabled through every later event.
        EstadoGrupos e = AplicaFila({}, Evento::AlInicio);
        // The start row leaves "Cálculos" off, so this event has to switch it on before the loop
        // can test that it stays on.
        e = AplicaFila(e, Evento::EntradaRejilla);
        // Each event is applied to the same e, not to the result of the previous one, so one row
        // cannot hide the effect of another. The loop starts after AlInicio, whose row does switch
        // the group off, and needs the event values to run without gaps up to NumEventos.
        for (int ev = int(Evento::DespuesDeNuevo); ev < NumEventos; ++ev)
            QVERIFY(En(AplicaFila(e, Evento(ev)), Grupo::MenuCalculos));
    }

    void secuenciaLeidoYEntrada()
    {
        // An opened study can be saved and computed before the grid is entered.
        EstadoGrupos e = AplicaFila({}, Evento::AlInicio);
        // EntradaRejilla is left out on purpose: the three groups must come from the EstudioLeido
        // row alone.
        e = AplicaFila(e, Evento::EstudioLeido);
        QVERIFY(En(e, Grupo::ComandosCalculo));
        QVERIFY(En(e, Grupo::MenuCalculos));
        QVERIFY(En(e, Grupo::Guardar));
    }

    void ventanasSinEstudio()
    {
        // A new study's results window: "Ventana" and "Cerrar" on; closing the study
        // leaves them on for the results, and the last window's closing turns them off.
        EstadoGrupos e = AplicaFila({}, Evento::AlInicio);
        e = AplicaFila(e, Evento::DespuesDeNuevo);
        QVERIFY(En(e, Grupo::Ventana));
        // HijaAbierta switches on Cerrar, Ventana and Copia, and the closing row has a dot for all
        // three, so they survive the next step.
        e = AplicaFila(e, Evento::HijaAbierta);
        e = AplicaFila(e, Evento::ComandoCerrarEstudio);
        QVERIFY(En(e, Grupo::Cerrar));
        QVERIFY(En(e, Grupo::Ventana));
        QVERIFY(En(e, Grupo::Copia));
        // DespuesDeNuevo had switched Edición on, so this shows that the closing command switches
        // it off.
        QVERIFY(!En(e, Grupo::Edicion));
        QVERIFY(!En(e, Grupo::Guardar));
        e = AplicaFila(e, Evento::UltimaVentanaCerrada);
        QVERIFY(!En(e, Grupo::Cerrar));
        QVERIFY(!En(e, Grupo::Ventana));
        QVERIFY(!En(e, Grupo::Copia));
    }

    // The expected page goes with the control: 1 for the grid stgdatos, 0 for the two count
    // fields.
    void validaCaptura_data()
    {
        QTest::addColumn<TEstudio>("estudio");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<int>("pagina");
        QTest::addColumn<ControlEstudio>("control");

        // A default study gets as far as the cell check, so its counts must already agree with its
        // grid. The first empty cell reported is sample 1 of the first condition.
        TEstudio nuevo;
        QTest::newRow("estudio nuevo") << nuevo << "Falta capturar la 1 ª muestra de la condición Inicial." << 1
                                       << ControlEstudio::stgdatos;
        TEstudio hueco = estudioCompleto(3, 3);
        // Cells are addressed column first, then row. Row 2 is sample 2, and column 3 is
        // CondTiemp2 because column 0 holds the row labels and column 1 the initial condition.
        hueco.stgdatos.fijaCelda(3, 2, QString());
        QTest::newRow("celda (3,2) vacia") << hueco << "Falta capturar la 2 ª muestra de la condición CondTiemp2." << 1
                                           << ControlEstudio::stgdatos;
        TEstudio once = estudioCompleto(3, 3);
        // The grid still has three conditions, so 11 is both out of range and different from the
        // grid. The range message is expected, which fixes the order of the two checks.
        once.econdicion = QStringLiteral("11");
        QTest::newRow("N = 11") << once << "Datos fuera de rango, de 2 a 10 condiciones de almacenaje-tiempo." << 0
                                << ControlEstudio::econdicion;
        TEstudio uno = estudioCompleto(3, 3);
        uno.econdicion = QStringLiteral("1");
        QTest::newRow("N = 1") << uno << "Datos fuera de rango, de 2 a 10 condiciones de almacenaje-tiempo." << 0
                               << ControlEstudio::econdicion;
        TEstudio sinR = estudioCompleto(3, 3);
        sinR.ereplica.clear();
        QTest::newRow("R vacio") << sinR << "Falta capturar el número de valoraciones replicaciones." << 0
                                 << ControlEstudio::ereplica;
        TEstudio r11 = estudioCompleto(3, 3);
        r11.ereplica = QStringLiteral("11");
        QTest::newRow("R = 11") << r11 << "Datos fuera de rango, de 2 a 10 valoraciones replicaciones." << 0
                                << ControlEstudio::ereplica;
        TEstudio cambiada = estudioCompleto(3, 3);
        // 4 lies within 2 to 10, so the only thing left to report is that the grid was laid out
        // for 3.
        cambiada.econdicion = QStringLiteral("4");
        QTest::newRow("N cambiado sin redisenar")
            << cambiada
            << "El número de columnas para las condiciones de almacenaje, no coincide con el número de condiciones de almacenaje-tiempo."
            << 0 << ControlEstudio::econdicion;
        TEstudio filas = estudioCompleto(3, 3);
        filas.ereplica = QStringLiteral("4");
        QTest::newRow("R cambiado sin redisenar")
            << filas << "El número de celdas para las replicaciones, no coincide con el número de replicas." << 0
            << ControlEstudio::ereplica;
        TEstudio vacio = nuevo;
        // Both the count and the cells are empty here; the count is reported, so the fields on
        // page 0 are checked before the grid.
        vacio.econdicion.clear();
        QTest::newRow("N vacio y celdas vacias")
            << vacio << "Falta capturar el número de condiciones de almacenaje-tiempo." << 0 << ControlEstudio::econdicion;
        TEstudio cambiadoEncabezado = estudioCompleto(2, 3);
        // The condition's name in the message is read from row 0 of the grid, not built from the
        // column number, so a header with other text must appear as it stands.
        cambiadoEncabezado.stgdatos.fijaCelda(3, 0, QStringLiteral("40 °C 6 meses"));
        cambiadoEncabezado.stgdatos.fijaCelda(3, 3, QString());
        QTest::newRow("encabezado leido de archivo")
            << cambiadoEncabezado << "Falta capturar la 3 ª muestra de la condición 40 °C 6 meses." << 1
            << ControlEstudio::stgdatos;
    }
    void validaCaptura()
    {
        QFETCH(TEstudio, estudio);
        QFETCH(QString, mensaje);
        QFETCH(int, pagina);
        QFETCH(ControlEstudio, control);
        const auto fallo = PrimerFalloCaptura(estudio);
        // QVERIFY leaves the function when there is no failure, so the dereferences below are
        // reached only with a value.
        QVERIFY(fallo);
        QCOMPARE(fallo->mensaje, mensaje);
        QCOMPARE(fallo->pagina, pagina);
        QCOMPARE(fallo->control, control);
    }

    void validaCapturaPasa_data()
    {
        QTest::addColumn<TEstudio>("estudio");
        // Two replicates are enough for this check, although leaving the R field with 2 is refused
        // below. The two lower limits are separate rules.
        QTest::newRow("R = 2 pasa") << estudioCompleto(3, 2);
        QTest::newRow("10 x 10") << estudioCompleto(10, 10);
        TEstudio abc = estudioCompleto(2, 3);
        // Completeness only asks whether a cell is empty; text that is not a number is caught by
        // FalloSalidaRejilla when the grid is left.
        abc.stgdatos.fijaCelda(2, 2, QStringLiteral("abc"));
        QTest::newRow("celda abc") << abc;
        TEstudio fuera = estudioCompleto(2, 3);
        fuera.stgdatos.fijaCelda(7, 9, QString()); // outside the study: never looked at
        QTest::newRow("metodo, analista y fecha vacios") << fuera;
    }
    void validaCapturaPasa()
    {
        QFETCH(TEstudio, estudio);
        QVERIFY(!PrimerFalloCaptura(estudio));
    }

    void validaCapturaCuentaNoEntera()
    {
        // A count that is not a whole number is not returned as a failure: it raises an error, and
        // the text of that error is compared. An empty count, by contrast, is returned as a
        // failure.
        TEstudio e = estudioCompleto(3, 3);
        e.econdicion = QStringLiteral("a");
        QCOMPARE(MensajeDeError([&] { PrimerFalloCaptura(e); }), QStringLiteral("'a' is not a valid integer value"));
    }

    void salidaDeCampo_data()
    {
        QTest::addColumn<ControlEstudio>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje"); // empty: the text passes
        const auto N = ControlEstudio::econdicion, R = ControlEstudio::ereplica;
        QTest::newRow("N vacio") << N << "" << "Falta capturar el número de condiciones de almacenaje-tiempo";
        QTest::newRow("N letra") << N << "a" << "El valor de captura no es un valor numérico.";
        // The text is not trimmed before it is read, so a trailing blank is enough to refuse it.
        QTest::newRow("N con blanco final") << N << "3 " << "El valor de captura no es un valor numérico.";
        QTest::newRow("N = 1") << N << "1" << "Datos fuera de renfo, 2-10 condiciones almacenaje-tiempo.";
        QTest::newRow("N = 11") << N << "11" << "Datos fuera de renfo, 2-10 condiciones almacenaje-tiempo.";
        QTest::newRow("N = 2") << N << "2" << "";
        QTest::newRow("N = 10") << N << "10" << "";
        // The dollar sign marks a hexadecimal number, so $A counts as 10 and falls just inside the
        // range.
        QTest::newRow("N = $A") << N << "$A" << "";
        QTest::newRow("R vacio") << R << "" << "Falta capturar el número de valoraciones replicaciones";
        QTest::newRow("R letra") << R << "x" << "El valor de captura no es un valor numérico.";
        QTest::newRow("R = 2") << R << "2" << "Datos fuera de renfo, 3-10 valoraciones (Replicaciones).";
        QTest::newRow("R = 11") << R << "11" << "Datos fuera de renfo, 3-10 valoraciones (Replicaciones).";
        QTest::newRow("R = 3") << R << "3" << "";
        QTest::newRow("R = 10") << R << "10" << "";
        // A field other than the two counts has no exit rule, so even empty text passes.
        QTest::newRow("otro campo") << ControlEstudio::emetodo << "" << "";
    }
    void salidaDeCampo()
    {
        QFETCH(ControlEstudio, campo);
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        // No failure becomes an empty string, which is how the passing rows are written in the
        // table.
        QCOMPARE(FalloSalidaCampo(campo, texto).value_or(QString()), mensaje);
    }

    void entradaYSalidaDeRejilla()
    {
        TEstudio e = estudioCompleto(3, 3);
        // The untouched study must pass both checks first, so that later failures come from the
        // changed values.
        QVERIFY(!FalloEntradaRejilla(e.econdicion, e.ereplica, e.stgdatos));
        QVERIFY(!FalloSalidaRejilla(e.stgdatos));
        // The columns are compared first, and R is not read when they disagree.
        const auto columnas = FalloEntradaRejilla(QStringLiteral("4"), QStringLiteral("x"), e.stgdatos);
        QVERIFY(columnas);
        QCOMPARE(columnas->control, ControlEstudio::econdicion);
        // N now agrees with the grid, so the check goes on to R, where 2 differs from the grid's 3
        // replicates.
        const auto filas = FalloEntradaRejilla(QStringLiteral("3"), QStringLiteral("2"), e.stgdatos);
        QVERIFY(filas);
        QCOMPARE(filas->mensaje, QStringLiteral("El número de celdas para las replicaciones, no coincide con el número de replicas."));
        // Leaving the grid: a value that is not a number stops it; empty cells never do.
        e.stgdatos.fijaCelda(2, 3, QStringLiteral("abc"));
        // This cell stays empty to the end of the test, so the last check passes with two empty
        // cells once "abc" is gone.
        e.stgdatos.fijaCelda(1, 2, QString());
        QCOMPARE(FalloSalidaRejilla(e.stgdatos).value_or(QString()), QStringLiteral("Algun dato capturado no es un valor numérico."));
        e.stgdatos.fijaCelda(2, 3, QString());
        QVERIFY(!FalloSalidaRejilla(e.stgdatos));
    }

    void rejillaDispersa()
    {
        TRejilla g;
        QCOMPARE(g.columnas(), 5);
        g.disena(7, 4);
        g.fijaCelda(5, 1, QStringLiteral("97.1"));
        g.fijaCelda(6, 3, QStringLiteral("96.4"));
        // Going down to 5 columns puts columns 5 and 6 outside the grid but must not erase them:
        // after growing back to 7, both values are expected again.
        g.disena(5, 4);
        QCOMPARE(g.columnas(), 5);
        g.disena(7, 4);
        QCOMPARE(g.celda(5, 1), QStringLiteral("97.1"));
        QCOMPARE(g.celda(6, 3), QStringLiteral("96.4"));
        // Condition headers lag the column number by one, so column 6 reads CondTiemp5.
        QCOMPARE(g.celda(6, 0), QStringLiteral("CondTiemp5"));
        // Ten conditions and ten samples take 12 columns and 11 rows: one row and one column for
        // headers, plus the column of the initial condition.
        g.disena(12, 11);
        QCOMPARE(g.celda(11, 0), QStringLiteral("CondTiemp10"));
        QCOMPARE(g.celda(0, 10), QStringLiteral("Muestra 10"));
        QCOMPARE(g.celda(0, 0), QString());
        g.disena(0, -3); // never fewer than one column and one row
        QCOMPARE(g.columnas(), 1);
        QCOMPARE(g.filas(), 1);
    }
};

ESTABILIDAD_PRUEBA_NUCLEO(TstEstados)
#include "tst_estados.moc"
