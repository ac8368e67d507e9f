#include "saveprogress.h"

#include <QProgressBar>
#include <algorithm>

void SaveProgress::advance()
{
    m_count += step;
    show();
}

void SaveProgress::reset()
{
    m_count = 0;
    show();
}

void SaveProgress::show()
{
    // QProgressBar ignores values beyond its range instead of showing it full.
    m_bar->setValue(std::clamp(m_count, m_bar->minimum(), m_bar->maximum()));
    // The bar draws each step that changes what it shows at once by itself,
    // so the bar fills while Save runs without returning to the event loop;
    // a second drawing of every step made a save three times slower.
    m_bar->update();
}
