#include "shell/qt/app_icon.h"

#include <QPainter>
#include <QPixmap>

namespace kavio::shell {

QIcon makeAppIcon() {
  QIcon icon;
  for (int size : {16, 32, 64, 128}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x25, 0x63, 0xeb));
    painter.drawRoundedRect(QRectF(0, 0, size, size), size * 0.22, size * 0.22);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(size / 2.0, size / 2.0), size * 0.26, size * 0.26);
    painter.setBrush(QColor(0xef, 0x44, 0x44));
    painter.drawEllipse(QPointF(size / 2.0, size / 2.0), size * 0.15, size * 0.15);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace kavio::shell
