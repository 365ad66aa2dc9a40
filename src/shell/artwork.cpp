/*
 * Paints each picture into a transparent square pixmap of the requested side. Every coordinate is
 * a fraction of that side, so one drawing serves any size.
 */
#include "shell/artwork.h"

#include <QPainter>

namespace shell {

QPixmap dessin(Motif m, int size) {
  QPixmap pix(size, size);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  switch (m) {
    case Motif::Livre:
      p.setBrush(QColor(0x8b, 0x1e, 0x1e));
      // The outline is a fortieth of the side, for example 1 pixel at size 40.
      p.setPen(QPen(Qt::black, s / 40));
      p.drawRoundedRect(QRectF(s * .2, s * .1, s * .6, s * .8), s * .04, s * .04);
      p.setBrush(QColor(0xf2, 0xe8, 0xc9));
      // A light strip near the cover's right edge, inset from the top and bottom.
      p.drawRect(QRectF(s * .72, s * .14, s * .06, s * .72));
      break;
    case Motif::Disque:
      p.setBrush(QColor(0xc0, 0xc8, 0xd8));
      p.setPen(QPen(Qt::black, s / 40));
      p.drawEllipse(QRectF(s * .1, s * .1, s * .8, s * .8));
      p.setBrush(Qt::white);
      p.drawEllipse(QRectF(s * .42, s * .42, s * .16, s * .16));
      break;
    case Motif::Video:
      p.setBrush(QColor(0x30, 0x30, 0x30));
      p.setPen(QPen(Qt::black, s / 40));
      p.drawRect(QRectF(s * .1, s * .25, s * .8, s * .5));
      p.setBrush(Qt::white);
      for (int i = 0; i < 5; ++i) {
        // Five pairs of holes along the film's top and bottom, 0.15 of the side apart: the first
        // at 0.14, the last at 0.74, ending at 0.81 inside the 0.9 edge.
        p.drawRect(QRectF(s * (.14 + i * .15), s * .28, s * .07, s * .06));
        p.drawRect(QRectF(s * (.14 + i * .15), s * .66, s * .07, s * .06));
      }
      break;
    case Motif::Logo:
      p.setBrush(QColor(0x1e, 0x4d, 0x8b));
      p.setPen(Qt::NoPen);
      p.drawEllipse(QRectF(0, 0, s, s));
      p.setPen(Qt::white);
      QFont f = p.font();
      // The letter is half the side tall and centred over the disc.
      f.setPixelSize(int(s * .5));
      f.setBold(true);
      p.setFont(f);
      p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("L"));
      break;
  }
  return pix;
}

}  // namespace shell
