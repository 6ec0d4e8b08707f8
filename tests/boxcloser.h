#pragma once
// Start-up failures open a message box; a test accepts it and reads what it said.

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

// Accepts every message box that opens while it lives, keeping the texts they showed.
struct TBoxCloser {
    QStringList shown;
    QTimer timer;
    TBoxCloser()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown << box->text();
                box->accept();
            }
        });
        timer.start(20);
    }
};
