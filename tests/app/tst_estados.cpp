// The command-state table and the completeness check, without any window.
#include "app/EstadoComandos.h"
#include "app/ValidaCaptura.h"
#include "rtl/ErrorAplicacion.h"

#include <QTest>

Q_DECLARE_METATYPE(Evento)
Q_DECLARE_METATYPE(ControlEstudio)

namespace {
// "SS.-..." one character per group: S on, N off, . unchanged.
QString fila(Evento e)
{
    QString s;
    for (Cambio c : FilaEstados(e))
        s += c == Cambio::Activa ? QLatin1Char('S') : c == Cambio::Desactiva ? QLatin1Char('N') : QLatin1Char('.');
    return s;
}

TEstudio estudioCompleto(int n, int r)
{
    TEstudio e;
    e.econdicion = QString::number(n);
    e.ereplica = QString::number(r);
    e.stgdatos.disena(n + 2, r + 1);
    for (int c = 1; c <= n + 1; ++c)
        for (int f = 1; f <= r; ++f)
            e.stgdatos.fijaCelda(c, f, QStringLiteral("100"));
    return e;
}
} // namespace

class TstEstados : public QObject {
    Q_OBJECT
private slots:
    void filas_data()
    {
        QTest::addColumn<Evento>("evento");
        QTest::addColumn<QString>("esperada");
        // Nuevo, Abrir, Cerrar, Guardar, Guardar como, Imprimir, Ventana, Cálculos, Cálculo
        QTest::newRow("al inicio") << Evento::AlInicio << "SSNNNNNNN";
        QTest::newRow("despues de Nuevo") << Evento::DespuesDeNuevo << "NNSNN....";
        QTest::newRow("estudio leido") << Evento::EstudioLeido << "NNSNNSS.S";
        QTest::newRow("entrada a la rejilla") << Evento::EntradaRejilla << "...SS..S.";
        QTest::newRow("tecla en la ultima celda") << Evento::TeclaUltimaCelda << ".....S..S";
        QTest::newRow("cierra el estudio") << Evento::CierraEstudio << "...NNN..N";
        QTest::newRow("cierra la ultima ventana") << Evento::CierraUltimaVentana << "SSNNNNN..";
        QTest::newRow("Cerrar sobre el estudio") << Evento::CerrarEstudio << "SSNNNNN.N";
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
        e = AplicaFila(e, Evento::EntradaRejilla);
        for (int ev = int(Evento::DespuesDeNuevo); ev < NumEventos; ++ev)
            QVERIFY(En(AplicaFila(e, Evento(ev)), Grupo::Calculos));
    }

    void secuenciaLeidoYEntrada()
    {
        EstadoGrupos e = AplicaFila({}, Evento::AlInicio);
        e = AplicaFila(e, Evento::EstudioLeido);
        QVERIFY(En(e, Grupo::Calculo));
        QVERIFY(!En(e, Grupo::Calculos)); // items on, menu still off until the grid is entered
        e = AplicaFila(e, Evento::EntradaRejilla);
        QVERIFY(En(e, Grupo::Calculos));
        QVERIFY(En(e, Grupo::Guardar));
    }

    void validaCaptura_data()
    {
        QTest::addColumn<TEstudio>("estudio");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<int>("pagina");
        QTest::addColumn<ControlEstudio>("control");

        TEstudio nuevo;
        QTest::newRow("estudio nuevo") << nuevo << "Falta capturar la 1 ª muestra de la condición Inicial." << 1
                                       << ControlEstudio::stgdatos;
        TEstudio hueco = estudioCompleto(3, 3);
        hueco.stgdatos.fijaCelda(3, 2, QString());
        QTest::newRow("celda (3,2) vacia") << hueco << "Falta capturar la 2 ª muestra de la condición CondTiemp2." << 1
                                           << ControlEstudio::stgdatos;
        TEstudio once = estudioCompleto(3, 3);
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
        vacio.econdicion.clear();
        QTest::newRow("N vacio y celdas vacias")
            << vacio << "Falta capturar el número de condiciones de almacenaje-tiempo." << 0 << ControlEstudio::econdicion;
        TEstudio cambiadoEncabezado = estudioCompleto(2, 3);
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
        QVERIFY(fallo);
        QCOMPARE(fallo->mensaje, mensaje);
        QCOMPARE(fallo->pagina, pagina);
        QCOMPARE(fallo->control, control);
    }

    void validaCapturaPasa_data()
    {
        QTest::addColumn<TEstudio>("estudio");
        QTest::newRow("R = 2 pasa") << estudioCompleto(3, 2);
        QTest::newRow("10 x 10") << estudioCompleto(10, 10);
        TEstudio abc = estudioCompleto(2, 3);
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
        TEstudio e = estudioCompleto(3, 3);
        e.econdicion = QStringLiteral("a");
        QVERIFY_THROWS_EXCEPTION(ErrorAplicacion, PrimerFalloCaptura(e));
    }

    void rejillaDispersa()
    {
        TRejilla g;
        QCOMPARE(g.columnas(), 5);
        g.disena(7, 4);
        g.fijaCelda(5, 1, QStringLiteral("97.1"));
        g.fijaCelda(6, 3, QStringLiteral("96.4"));
        g.disena(5, 4);
        QCOMPARE(g.columnas(), 5);
        g.disena(7, 4);
        QCOMPARE(g.celda(5, 1), QStringLiteral("97.1"));
        QCOMPARE(g.celda(6, 3), QStringLiteral("96.4"));
        QCOMPARE(g.celda(6, 0), QStringLiteral("CondTiemp5"));
        g.disena(12, 11);
        QCOMPARE(g.celda(11, 0), QStringLiteral("CondTiemp10"));
        QCOMPARE(g.celda(0, 10), QStringLiteral("Muestra 10"));
        QCOMPARE(g.celda(0, 0), QString());
        g.disena(0, -3); // never fewer than one column and one row
        QCOMPARE(g.columnas(), 1);
        QCOMPARE(g.filas(), 1);
    }
};

QTEST_GUILESS_MAIN(TstEstados)
#include "tst_estados.moc"
