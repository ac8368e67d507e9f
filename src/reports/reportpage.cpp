#include "reportpage.h"

#include <algorithm>

bool ReportPage::contains(const QString& name) const
{
    return std::any_of(m_elements.begin(), m_elements.end(),
                       [&](const ReportElement& e) { return elementName(e) == name; });
}

const RectMm& ReportPage::geometryOf(const QString& name) const
{
    for (const ReportElement& candidate : m_elements) {
        if (elementName(candidate) == name)
            return std::visit([](const auto& e) -> const RectMm& { return e.geometry; }, candidate);
    }
    throw std::out_of_range("no report element " + name.toStdString());
}
