// The settings dialog's last line: the maker's credit and the source repository. Both links open
// in the desktop's browser (the host hands target="_blank" links to the system opener) and give
// the new page neither an opener nor a referrer.
import codeHostLogoUrl from "@assets/images/github.png";
import { appInfo, maker } from "../shared/appInfo";
import { ExternalLinkIcon } from "../shared/icons";
import { ScaledImage } from "../shared/ScaledImage";

export function SettingsFooter() {
  return (
    <div className="flex items-center justify-between text-xs text-gray-600 dark:text-gray-400">
      <p>
        {"\u{1F468}\u{1F4BB} Made with \u{2764}\u{FE0F} by "}
        <a
          href={maker.homepage}
          target="_blank"
          rel="noopener noreferrer"
          className="inline-flex items-center font-bold text-blue-600 dark:text-blue-400"
        >
          {maker.name}
          <ExternalLinkIcon size={16} aria-hidden="true" />
        </a>
      </p>
      <a
        href={maker.sourceRepository}
        target="_blank"
        rel="noopener noreferrer"
        className="flex cursor-pointer items-center gap-2 hover:underline"
      >
        <ScaledImage src={codeHostLogoUrl} alt="Github" width={24} height={24} className="h-6 w-6" />
        {appInfo.name} v{appInfo.version}
      </a>
    </div>
  );
}
