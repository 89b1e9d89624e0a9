/*
 * Paints the app icon in code at seven sizes from 16 to 128 pixels. Each size gets the blue mark,
 * then a red or amber badge unless the look is idle. Paused also adds two white bars.
 */
#include "shell/qt/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

namespace kavio::shell {
namespace {

// The logo: a blue rounded square with a round hole in its middle.
void drawMark(QPainter& painter, double size) {
  // The gradient runs from light blue at the centre to dark blue at the square's edge.
  QRadialGradient glow(QPointF(size / 2, size / 2), size / 2);
  glow.setColorAt(0.0, QColor(0x7d, 0xd3, 0xfc));
  glow.setColorAt(0.28, QColor(0x38, 0xbd, 0xf8));
  glow.setColorAt(0.58, QColor(0x25, 0x63, 0xeb));
  glow.setColorAt(1.0, QColor(0x1e, 0x3a, 0x8a));
  QPainterPath mark;
  // The corner radius is 22% of the side, about 7 pixels at 32.
  mark.addRoundedRect(QRectF(0, 0, size, size), size * 0.22, size * 0.22);
  QPainterPath hole;
  // The hole's radius is 20% of the side; subtracting it leaves the centre transparent.
  hole.addEllipse(QPointF(size / 2, size / 2), size * 0.2, size * 0.2);
  painter.fillPath(mark.subtracted(hole), glow);
}

// A badge in the lower right corner, large enough to read at 16 pixels.
void drawBadge(QPainter& painter, double size, IconLook look) {
  // The badge fills the lower right 56% square, from 7.04 to 16 at 16 pixels.
  const QRectF badge(size * 0.44, size * 0.44, size * 0.56, size * 0.56);
  // The white ring is at least one pixel wide; at 16 pixels, 6% would be under one.
  painter.setPen(QPen(Qt::white, std::max(1.0, size * 0.06)));
  painter.setBrush(look == IconLook::recording ? QColor(0xef, 0x44, 0x44) : QColor(0xf5, 0x9e, 0x0b));
  // The ellipse is inset by 3% on each side so the ring's stroke stays inside the pixmap.
  painter.drawEllipse(badge.adjusted(size * 0.03, size * 0.03, -size * 0.03, -size * 0.03));
  if (look != IconLook::paused) return;
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  const double barWidth = size * 0.08;
  const double barHeight = size * 0.24;
  const QPointF centre = badge.center();
  // The two bars sit one bar width apart around the badge centre, from -1.5 to -0.5 and from +0.5
  // to +1.5 bar widths.
  painter.drawRect(QRectF(centre.x() - barWidth * 1.5, centre.y() - barHeight / 2, barWidth, barHeight));
  painter.drawRect(QRectF(centre.x() + barWidth * 0.5, centre.y() - barHeight / 2, barWidth, barHeight));
}

}  // namespace

QIcon makeAppIcon(IconLook look) {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128}) {
    QPixmap pixmap(size, size);
    // The fill makes the corners and the hole transparent rather than uninitialised.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawMark(painter, size);
    if (look != IconLook::idle) drawBadge(painter, size, look);
    // Painting is ended before the pixmap is added to the icon.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace kavio::shell
