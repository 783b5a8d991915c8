// What the interface says about itself: the product's name and version, the year its footer
// names, and where the settings dialog's credit and source links lead. The version is the one
// package.json carries, the same the host build reads.
import { version } from "../../package.json";

export const appInfo = Object.freeze({
  name: "Ostrelan",
  version,
  year: "2026",
});

export const maker = Object.freeze({
  name: "Pelloric",
  homepage: "https://pelloric.dev/",
  sourceRepository: "https://github.com/pelloric/ostrelan",
});
