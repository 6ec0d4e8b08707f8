#pragma once
// The program's start-up run inside a test: the four step windows built hidden from
// the layouts this test embeds, destroyed again when the trainer goes.

#include "tapplication.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"
#include "unit4.h"

#include <QApplication>
#include <QImage>
#include <QTest>

struct TTrainer {
    TApplication application;

    TTrainer()
    {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Application->CreateForm(Form3);
        Application->CreateForm(Form4);
    }
};

// What a window shows, pixel for pixel; also saved for a person to look at.
inline QImage GrabWindow(QWidget &window, const QString &name)
{
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString dir = qEnvironmentVariable("GRAB_DIR");
    if (!dir.isEmpty())
        image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
}

// Every pixel of `area` in `image` has `colour`.
inline bool IsSolid(const QImage &image, const QRect &area, QRgb colour, QString *where = nullptr)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != colour) {
                if (where)
                    *where = QStringLiteral("(%1, %2) is #%3").arg(x).arg(y).arg(image.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'));
                return false;
            }
    return true;
}
