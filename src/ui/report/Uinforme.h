// The report window: the report's lines in a read-only memo. Any key, or a mouse button
// pressed in the text, closes it; the scroll bars only scroll.
#pragma once

#include <QStringList>
#include <QWidget>

class QPlainTextEdit;

class Tfrminforme : public QWidget {
    Q_OBJECT
public:
    explicit Tfrminforme(QWidget *parent = nullptr);

    void agrega(const QStringList &lineas);
    const QStringList &lineas() const { return lineas_; }

signals:
    // The window has closed (the frame's rule for its last child).
    void cerrada();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QPlainTextEdit *mminforme;
    QStringList lineas_;
};
