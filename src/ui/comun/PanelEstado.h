// A panel of the status bar: a label that gives up width before the window does. On a
// narrow screen its text is cut with "…" (the whole of it in its tooltip, unless the
// panel has one of its own) instead of pushing the panels beside it out of view; it asks
// for its preferred width, or for its text's, where there is room.
#pragma once

#include <QLabel>

class PanelEstado : public QLabel {
    Q_OBJECT
public:
    explicit PanelEstado(const QString &texto, QWidget *parent = nullptr);

    // The width it takes where there is room, whatever its text (0: its text's).
    void fijaAnchoPreferido(int ancho);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evento) override;
    bool event(QEvent *evento) override;

private:
    QString textoVisible() const;
    int anchoPreferido_ = 0;
};
