// The report window: the report's lines in a read-only memo. Any key, or a mouse button
// pressed in the text, closes it; the scroll bars only scroll.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

class QPlainTextEdit;

class Tfrminforme : public QWidget {
    Q_OBJECT
public:
    explicit Tfrminforme(std::function<void()> alCerrar, QWidget *parent = nullptr);

    void agrega(const QStringList &lineas);
    const QStringList &lineas() const { return lineas_; }

    QPlainTextEdit *mminforme;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::function<void()> alCerrar_;
    QStringList lineas_;
};
