// What the interface says about itself: the product's name and version, the year its footer
// names, and where the settings dialog's credit and source links lead.
export const appInfo = Object.freeze({
  name: 'Ostrelan',
  version: '0.1.4',
  year: '2026',
});

export const maker = Object.freeze({
  name: 'Pelloric',
  homepage: 'https://pelloric.dev/',
  sourceRepository: 'https://github.com/pelloric/ostrelan',
});
