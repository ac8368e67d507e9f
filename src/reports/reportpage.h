#pragma once

#include "pagesetup.h"
#include "reportelements.h"

#include <stdexcept>
#include <vector>

// One report page: its set-up and the elements of its title band, in drawing
// order (earlier elements lie under later ones). A plain value, so a preview
// keeps the page as it was produced while the form is filled anew.
class ReportPage
{
public:
    explicit ReportPage(const PageSetup& setup = {}) : m_setup(setup) {}

    PageSetup& setup() { return m_setup; }
    const PageSetup& setup() const { return m_setup; }

    template <ElementKind Element> Element& add(Element element)
    {
        m_elements.emplace_back(std::move(element));
        return std::get<Element>(m_elements.back());
    }
    // Adds an element of a layout under the name of its constant.
    template <ElementKind Element> Element& add(ElementId<Element> id, Element element)
    {
        element.name = id.name();
        return add(std::move(element));
    }

    // The layout's element of that constant; a page that does not have it
    // is a programming error and throws.
    template <ElementKind Element> Element& operator[](ElementId<Element> id)
    {
        return const_cast<Element&>(std::as_const(*this).find<Element>(id.name()));
    }
    template <ElementKind Element> const Element& operator[](ElementId<Element> id) const
    {
        return find<Element>(id.name());
    }
    // The box of the element, whatever its kind; throws like operator[].
    RectMm& geometryOf(AnyElementId id)
    {
        return const_cast<RectMm&>(std::as_const(*this).geometryOf(id));
    }
    const RectMm& geometryOf(AnyElementId id) const { return findGeometry(id.name()); }

    // The same by the name string, for code that reads a page as a whole,
    // such as tests checking what a page holds.
    template <ElementKind Element> Element& element(const QString& name)
    {
        return const_cast<Element&>(std::as_const(*this).find<Element>(name));
    }
    template <ElementKind Element> const Element& element(const QString& name) const
    {
        return find<Element>(name);
    }
    TextLabel& label(const QString& name) { return element<TextLabel>(name); }
    const TextLabel& label(const QString& name) const { return element<TextLabel>(name); }
    RectMm& geometryOf(const QString& name)
    {
        return const_cast<RectMm&>(std::as_const(*this).findGeometry(name));
    }
    const RectMm& geometryOf(const QString& name) const { return findGeometry(name); }

    bool contains(const QString& name) const;
    const std::vector<ReportElement>& elements() const { return m_elements; }

private:
    template <ElementKind Element, class Name> const Element& find(const Name& name) const
    {
        for (const ReportElement& candidate : m_elements) {
            if (const auto* found = std::get_if<Element>(&candidate); found && found->name == name)
                return *found;
        }
        throw std::out_of_range("no report element " + QString(name).toStdString());
    }
    template <class Name> const RectMm& findGeometry(const Name& name) const
    {
        for (const ReportElement& candidate : m_elements) {
            if (elementName(candidate) == name)
                return std::visit([](const auto& e) -> const RectMm& { return e.geometry; },
                                  candidate);
        }
        throw std::out_of_range("no report element " + QString(name).toStdString());
    }

    PageSetup m_setup;
    std::vector<ReportElement> m_elements;
};
