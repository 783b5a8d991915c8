// The requests card of the settings dialog: the time limit of a send, and whether certificates
// are checked and redirects followed. A request may set its own (the editor's Settings section);
// these hold for every request that does not. Each change is written through the settings
// controller and shown as soon as the store takes it.
import { useId } from "react";
import { settingsController } from "../../core";
import { CertificateIcon, RedirectIcon, RequestsSettingsIcon, TimeLimitIcon } from "../shared/icons";
import { Switch } from "../shared/Switch";
import { SettingRow, SettingsCard } from "./SettingsCard";
import { TimeLimitField } from "../shared/TimeLimitField";

export interface RequestsSectionProps {
  timeoutMs: number;
  verifyCertificates: boolean;
  followRedirects: boolean;
}

export function RequestsSection({ timeoutMs, verifyCertificates, followRedirects }: RequestsSectionProps) {
  const hints = { time: useId(), certificates: useId(), redirects: useId() };
  return (
    <SettingsCard title="Requests" Icon={RequestsSettingsIcon}>
      <SettingRow
        label="Time limit"
        hint="How long a request may take in all, redirects and body included; 0 for no limit"
        hintId={hints.time}
        Icon={TimeLimitIcon}
      >
        <TimeLimitField
          label="Time limit"
          value={timeoutMs}
          describedBy={hints.time}
          onCommit={(value) => void settingsController.updateSetting("request_timeout", value)}
        />
      </SettingRow>
      <SettingRow
        label="Verify certificates"
        hint="Check the server's certificate and host name on https; off only for servers you trust"
        hintId={hints.certificates}
        Icon={CertificateIcon}
        divided
      >
        <Switch
          label="Verify certificates"
          checked={verifyCertificates}
          describedBy={hints.certificates}
          onChange={(on) => void settingsController.updateSetting("ssl_verification", on)}
        />
      </SettingRow>
      <SettingRow
        label="Follow redirects"
        hint="Go on to the address a 3xx response names; off, the 3xx response itself is shown"
        hintId={hints.redirects}
        Icon={RedirectIcon}
        divided
      >
        <Switch
          label="Follow redirects"
          checked={followRedirects}
          describedBy={hints.redirects}
          onChange={(on) => void settingsController.updateSetting("follow_redirects", on)}
        />
      </SettingRow>
    </SettingsCard>
  );
}
