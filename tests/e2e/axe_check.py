"""axe-core run over what the window shows now, failing on any WCAG 2.x A or AA violation
(contrast, names, roles and the rest of those rules). axe's own script comes from the interface's
npm packages and is put into the page through the driver; the packaged pages never carry it.

Where a rule is wrong for one element, that element alone is exempted in EXEMPT, with the reason.
"""
import json
import os

AXE_SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "ui", "node_modules", "axe-core", "axe.min.js")

TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"]

# (rule id, CSS selector of the exempted element or its container, why the rule is wrong there).
# Empty: no rule has yet been wrong for any element of these screens.
EXEMPT = []

RUN = """
const [tags, exempt, done] = arguments;
axe.run(document, {runOnly: {type: "tag", values: tags}, resultTypes: ["violations"]}).then(result => {
  const kept = [];
  for (const v of result.violations) {
    const nodes = v.nodes.filter(n => {
      const target = n.target[n.target.length - 1];
      const e = typeof target === "string" ? document.querySelector(target) : null;
      return !exempt.some(([rule, css]) => rule === v.id && e && e.closest(css));
    });
    if (nodes.length) kept.push({id: v.id, help: v.help,
      nodes: nodes.map(n => ({target: n.target, summary: n.failureSummary, html: n.html.slice(0, 200)}))});
  }
  done(kept);
}, error => done([{id: "axe-failed", help: String(error), nodes: []}]));
"""


def load_axe(app):
    if not app.js("return typeof window.axe === 'object'"):
        with open(AXE_SCRIPT) as f:
            app.js(f.read() + "\nreturn null;")
        if not app.js("return typeof window.axe === 'object'"):
            raise AssertionError("axe-core did not load into the page")


def violations(app):
    """The violations on the page as it is now, less the exempted elements."""
    load_axe(app)
    return app.driver.execute_async(RUN, TAGS, [[rule, css] for rule, css, _why in EXEMPT])


def describe(found):
    return json.dumps(found, indent=1, ensure_ascii=False)
