// The program's icon, painted at each size so that small sizes stay sharp: a dark blue
// ledger with ruled lines and a gold "K" on its cover.
#include "app/windows/ProgramIcon.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace korvelan::app {

namespace {

constexpr QRgb Cover = qRgb(24, 58, 112);
constexpr QRgb Spine = qRgb(14, 36, 74);
constexpr QRgb Lines = qRgb(120, 150, 200);
constexpr QRgb Letter = qRgb(236, 190, 64);

QPixmap drawIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QRectF book(s * 0.12, s * 0.06, s * 0.76, s * 0.88);
    QPainterPath cover;
    cover.addRoundedRect(book, s * 0.08, s * 0.08);
    painter.fillPath(cover, QColor(Cover));
    painter.fillRect(QRectF(book.left(), book.top() + s * 0.04, s * 0.1, book.height() - s * 0.08),
                     QColor(Spine));
    if (size >= 32) {
        painter.setPen(QPen(QColor(Lines), std::max(1.0, s / 64)));
        for (int i = 1; i <= 3; ++i) {
            const qreal y = book.bottom() - s * 0.06 * i - s * 0.04;
            painter.drawLine(QPointF(book.left() + s * 0.18, y),
                             QPointF(book.right() - s * 0.08, y));
        }
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(std::max(8, static_cast<int>(s * (size >= 32 ? 0.5 : 0.62))));
    painter.setFont(font);
    painter.setPen(QColor(Letter));
    const QRectF letterBox(book.left() + s * 0.1, book.top(), book.width() - s * 0.1,
                           size >= 32 ? book.height() * 0.68 : book.height());
    painter.drawText(letterBox, Qt::AlignCenter, QStringLiteral("K"));
    return pixmap;
}

} // namespace

QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(drawIcon(size));
    }
    return icon;
}

void presentProgram() {
    // The display name follows the application's name. Set as a name of its own it would be
    // appended to every window's caption in the title bar ("Amaç Listesi — Korvelan").
    QApplication::setApplicationName(QString::fromLatin1(ProgramDisplayName));
    QApplication::setWindowIcon(programIcon());
}

} // namespace korvelan::app
